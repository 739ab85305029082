#include "files/DatFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "files/FileIo.h"

namespace tavik {
namespace {

constexpr std::string_view kContinuationLabel = "        DB      ";
constexpr int kValuesPerLine = 16;

char UpperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch; }

// ---- Writing -------------------------------------------------------------

class DatWriter {
public:
    explicit DatWriter(std::string& out) : out_(out) {}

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
    void setCompact() { compact_ = true; }

    void store(Byte value) {
        switch (state_) {
        case State::Name:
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
    enum class State { Name, Pattern, Color, Sprites, SpriteColors, Done };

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
    if (piece.substr(0, dollar).substr(0, 5) == "COLOR") reader.setCompact();
    piece.remove_prefix(dollar + 1);

    while (!piece.empty() && !reader.done()) {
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

void ReadDatBytes(std::string_view bytes, GraphicsSet& set) {
    DatReader reader(set);
    while (!bytes.empty() && !reader.done()) {
        const std::size_t length = std::min(kDatLineLength, bytes.size());
        ReadPiece(bytes.substr(0, length), reader);
        bytes.remove_prefix(length);
    }
}

bool IsDatBytes(std::string_view bytes) { return bytes.substr(0, 4) == "NAME"; }

bool IsDatFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char head[4];
    std::size_t got = 0;
    while (got < sizeof head) {
        const ssize_t n = read(fd, head + got, sizeof head - got);
        if (n <= 0) break;
        got += std::size_t(n);
    }
    close(fd);
    return IsDatBytes(std::string_view(head, got));
}

bool WriteDatFile(const std::string& path, const GraphicsSet& set, std::string* error) {
    return WriteFileAtomically(path, DatFileBytes(set), error);
}

bool ReadDatFile(const std::string& path, GraphicsSet& set, std::string* error) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, error)) return false;
    ReadDatBytes(bytes, set);
    return true;
}

}  // namespace tavik
