/*
 * Converts a graphics set to and from the DAT text form. Writing runs the five tables through
 * DatWriter, which lays out labelled lines of 16 values. Reading cuts the bytes into 81-byte
 * pieces, and ReadPiece hands each value to DatReader, which places it by its position in the file
 * alone. ReadDatFile adds the signature and size checks before the parse, and DatFileRefusal runs
 * those same checks without parsing.
 */
#include "files/DatFile.h"

#include <algorithm>
#include <cstdint>

#include "files/FileIo.h"

namespace tavik {
namespace {

// 16 characters, as long as each section label. With 16 values of 3 characters, 15 commas and CR
// LF a line is 16 + 48 + 15 + 2 = 81 bytes, the length the reader cuts by.
constexpr std::string_view kContinuationLabel = "        DB      ";
constexpr int kValuesPerLine = 16;

char UpperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch; }

// ---- Writing -------------------------------------------------------------

class DatWriter {
public:
    explicit DatWriter(std::string& out) : out_(out) {}

    // Does not end a line left open, so each section must hold a multiple of 16 values, as 768,
    // 2048 and 64 are. The label is kept as a view and must outlive the section's first value; the
    // callers pass literals.
    void beginSection(std::string_view label) {
        label_ = label;
        count_ = 0;
    }
    void add(Byte value) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        if (count_ == 0) out_ += label_;
        else out_ += ',';
        out_ += '$';
        out_ += kDigits[value >> 4];
        out_ += kDigits[value & 15];
        if (++count_ == kValuesPerLine) {
            out_ += "\r\n";
            count_ = 0;
            label_ = kContinuationLabel;
        }
    }

private:
    std::string& out_;
    std::string_view label_;
    int count_ = 0;
};

// ---- Reading -------------------------------------------------------------

// Stores the values in file order into the tables: counter a is the inner
// index and c the outer one of the current section.
class DatReader {
public:
    explicit DatReader(GraphicsSet& set) : set_(set) {}

    bool done() const { return state_ == State::Done; }
    // The table being read; only meaningful before done().
    DatTable table() const { return DatTable(int(state_)); }
    // Stays set for the rest of the file but matters only while the colour table is being read.
    void setCompact() { compact_ = true; }

    void store(Byte value) {
        switch (state_) {
        case State::Name:
            // The name table is indexed column first, so here the inner counter a_ is the first
            // index; in the other two-index tables it is the second.
            set_.NameTable[a_][c_] = value;
            advance(kScreenColumns, kScreenRows, State::Pattern);
            break;
        case State::Pattern:
            set_.PatternTable[c_][a_] = value;
            advance(kCharacterRows, kCharacters, State::Color);
            break;
        case State::Color:
            if (compact_) {
                // One value per group of eight characters, every row of each.
                for (int n = 8 * a_; n < 8 * a_ + 8; ++n) set_.ColorTable[n].fill(value);
                // The whole section is 32 values instead of 2048: value 2, for example, fills
                // characters 16..23, and the sprite patterns follow after value 31.
                advance(kCharacters / 8, 1, State::Sprites);
            } else {
                set_.ColorTable[c_][a_] = value;
                advance(kCharacterRows, kCharacters, State::Sprites);
            }
            break;
        case State::Sprites:
            set_.SpritePatternTable[c_][a_] = value;
            advance(kSpriteBytes, kSprites, State::SpriteColors);
            break;
        case State::SpriteColors:
            set_.SpriteColorTable[a_] = value;
            advance(kSprites, 1, State::Done);
            break;
        case State::Done:
            break;
        }
    }

private:
    // Must keep the order of DatTable, since table() casts one to the other; Done has no
    // counterpart there.
    enum class State { Name, Pattern, Color, Sprites, SpriteColors, Done };

    // Counts like an odometer: a_ runs through innerCount before c_ moves on. For the name table
    // the 768th value wraps both, leaving them at 0 for the next section.
    void advance(int innerCount, int outerCount, State next) {
        if (++a_ < innerCount) return;
        a_ = 0;
        if (++c_ < outerCount) return;
        c_ = 0;
        state_ = next;
    }

    GraphicsSet& set_;
    State state_ = State::Name;
    int a_ = 0;
    int c_ = 0;
    bool compact_ = false;
};

// Reads the values of one piece of the file (81 bytes, or fewer for the last
// piece). Only the (at most) two characters after each "$" are values; a piece
// without "$" carries none.
void ReadPiece(std::string_view piece, DatReader& reader) {
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    while (!piece.empty() && (piece.back() == '\r' || piece.back() == '\n')) piece.remove_suffix(1);

    auto dollar = piece.find('$');
    if (dollar == std::string_view::npos) return;
    // The only label that affects reading. The writer's own "MCOLOR" does not match, so its files
    // are read with one colour per row.
    if (piece.substr(0, dollar).substr(0, 5) == "COLOR") reader.setCompact();
    piece.remove_prefix(dollar + 1);

    while (!piece.empty() && !reader.done()) {
        // Two characters are taken whatever they are, and a non-digit counts as 0: "$1F" gives 31.
        reader.store(Byte(HexValue(piece.substr(0, 2))));
        dollar = piece.find('$');
        if (dollar == std::string_view::npos) break;
        piece.remove_prefix(dollar + 1);
    }
}

}  // namespace

int HexValue(std::string_view text) {
    static constexpr std::string_view kDigits = "123456789ABCDEF";
    std::uint32_t result = 0;
    for (const char ch : text) {
        // "0" is left out of kDigits because a character that is not found already counts as 0;
        // the others are worth their position plus one.
        const auto position = kDigits.find(UpperAscii(ch));
        const std::uint32_t digit = position == std::string_view::npos ? 0 : std::uint32_t(position + 1);
        result = result * 16 + digit;  // wraps like a 32-bit register on long text
    }
    return std::int32_t(result);
}

std::string DatFileBytes(const GraphicsSet& set) {
    std::string out;
    out.reserve(kDatFileSize);
    DatWriter writer(out);

    // The sections must come in the order of DatReader's states, because the reader goes by
    // position and would put swapped tables in each other's place.
    writer.beginSection("NAME    DB      ");
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column) writer.add(set.NameTable[column][row]);

    writer.beginSection("PATTERN DB      ");
    for (const auto& rows : set.PatternTable)
        for (const Byte b : rows) writer.add(b);

    writer.beginSection("MCOLOR  DB      ");
    for (const auto& rows : set.ColorTable)
        for (const Byte b : rows) writer.add(b);

    writer.beginSection("SPATT   DB      ");
    for (const auto& sprite : set.SpritePatternTable)
        for (const Byte b : sprite) writer.add(b);

    writer.beginSection("SCOLOR  DB      ");
    for (const Byte b : set.SpriteColorTable) writer.add(b);

    return out;
}

const char* DatTableName(DatTable table) {
    switch (table) {
    case DatTable::Name: return "name table";
    case DatTable::Pattern: return "pattern table";
    case DatTable::Color: return "colour table";
    case DatTable::SpritePattern: return "sprite pattern table";
    case DatTable::SpriteColor: return "sprite colour table";
    }
    return "table";
}

std::optional<DatTable> ReadDatBytes(std::string_view bytes, GraphicsSet& set) {
    // A file whose line ends lost their carriage returns (a Unix editor, a
    // checkout converting line ends) gets them back, so that its lines are
    // 81 bytes again.
    std::string restored;
    // A single carriage return anywhere leaves the bytes as they are. Otherwise an 80-byte line
    // ending in a bare line feed grows back to 81.
    if (bytes.find('\r') == std::string_view::npos && bytes.find('\n') != std::string_view::npos) {
        restored.reserve(bytes.size() + bytes.size() / 64);
        for (const char ch : bytes) {
            if (ch == '\n') restored += '\r';
            restored += ch;
        }
        // The view now points into restored, which therefore has to live until the loop below is
        // over.
        bytes = restored;
    }
    DatReader reader(set);
    while (!bytes.empty() && !reader.done()) {
        // Cut by length and not at line ends; the last piece may be shorter. Bytes after the last
        // sprite colour are not looked at.
        const std::size_t length = std::min(kDatLineLength, bytes.size());
        ReadPiece(bytes.substr(0, length), reader);
        bytes.remove_prefix(length);
    }
    if (reader.done()) return std::nullopt;
    return reader.table();
}

namespace {

// Reads the file and applies the acceptance rule; on refusal returns false
// with the reason.
bool ReadAcceptedBytes(const std::string& path, std::string& bytes, std::string& refusal) {
    // An empty refusal is the sign of acceptance; bytes is filled only in that case.
    refusal = ReadSignedFile(path, bytes, kDatSignature, kMaxDatFileSize, "a DAT file");
    return refusal.empty();
}

}  // namespace

DatLoad ReadDatFile(const std::string& path, GraphicsSet& set) {
    DatLoad result;
    std::string bytes;
    if (!ReadAcceptedBytes(path, bytes, result.refusal)) return result;
    return ReadDatFileBytes(path, bytes, set);
}

DatLoad ReadDatFileBytes(const std::string& path, std::string_view bytes, GraphicsSet& set) {
    DatLoad result;
    // Checked here as well because this function can be called with bytes that did not come
    // through ReadDatFile.
    if (!bytes.starts_with(kDatSignature)) {
        result.refusal = path + " does not begin with \"" + std::string(kDatSignature) + "\"";
        return result;
    }
    // The copy starts from the current set rather than a blank one, so a short file leaves the old
    // values in the entries it does not reach.
    GraphicsSet read = set;
    result.incomplete = ReadDatBytes(bytes, read);
    set = read;
    result.loaded = true;
    // A short file still counts as loaded and has replaced the set; only the warning tells the
    // difference.
    if (result.incomplete)
        result.warning = path + " ends before its " + DatTableName(*result.incomplete) +
                         " is complete; the values it does not reach were not read.";
    return result;
}

// Reads the whole file on each call and then discards it. The tables are not parsed, so a file
// that ends early is accepted here, just as ReadDatFile would load it.
std::string DatFileRefusal(const std::string& path) {
    std::string bytes, refusal;
    ReadAcceptedBytes(path, bytes, refusal);
    return refusal;
}

bool IsDatFile(const std::string& path) { return DatFileRefusal(path).empty(); }

bool WriteDatFile(const std::string& path, const GraphicsSet& set, std::string* error) {
    // The bytes are complete in memory before the file is touched; a regular file is then replaced
    // by renaming a finished temporary over it.
    return WriteFileAtomically(path, DatFileBytes(set), error);
}

}  // namespace tavik
