/*
 * Turns a project into JSON text and back, and refuses one that breaks the format's rules with a
 * message naming the member at fault. Reading runs in three steps: TreeBuilder makes a JSON tree
 * of the bytes, Decode turns the tree into a Project, and Check tests what needs the whole
 * project, such as unique names and references to metatiles and objects. The caller's project is
 * replaced only after all three succeed. Writing to a file runs Check first, then Encode builds
 * the tree that is dumped as text. Decode and Check report by throwing Refusal, while TreeBuilder
 * keeps its refusal in a field and stops the parser.
 */
#include "files/ProjectFile.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "files/FileIo.h"
#include "project/ProjectOps.h"

namespace tavik {
namespace {

using Json = nlohmann::ordered_json;

// A refusal while reading: the member's path and the reason.
struct Refusal {
    // Written as in "screens[2].name"; empty when no single member is to blame, as when
    // TreeBuilder::count gives up.
    std::string member;
    std::string reason;
};

// Never returns, so the code after a failed test may rely on the test having held. Refusal is not
// a std::exception: whatever calls Decode or Check has to catch Refusal itself, as ProjectRefusal
// and ReadProjectBytes do.
[[noreturn]] void Refuse(std::string member, std::string reason) { throw Refusal{std::move(member), std::move(reason)}; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
std::string Indexed(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }
// The root has the empty path, so its members read "format" and not ".format".
std::string Member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// ---------------------------------------------------------------- parsing

const char* TypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::null: return "null";
        // Named apart from the other numbers because 1.0 and 1e2 parse as floating point although
        // their value is whole; Integer refuses them, and "a number" would not tell the user why.
        case Json::value_t::number_float: return "a number with a fraction or an exponent";
        default: return "a number";
    }
}


// Deeper than any member of a project; refused while parsing, so that a file
// of brackets never builds a tree of millions of levels.
constexpr std::size_t kMaxDepth = 8;
// More values than the largest project of kMaxProjectFileSize holds (each of
// its strings takes at least 18 bytes); bounds the tree of a file of "{},".
constexpr std::size_t kMaxValues = kMaxProjectFileSize / 16;

// Builds the tree as the library's own DOM parser does, and also refuses a
// member given twice (the library would keep the last silently), a nesting
// deeper than kMaxDepth and a scalar inside an array (no array of the format
// holds one).
class TreeBuilder : public nlohmann::json_sax<Json> {
public:
    // Keeps a reference only, so root has to outlive the builder; it holds a partial tree if the
    // parse stops early.
    explicit TreeBuilder(Json& root) : root_(root) {}

    // Each handler answers whether the parser shall go on. False ends sax_parse at once, with
    // false as its result, and the reason is by then in refusal_ or in syntax_.
    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool value) override { return add(Json(value)); }
    bool number_integer(number_integer_t value) override { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return add(Json(value)); }
    bool string(string_t& value) override { return add(Json(std::move(value))); }
    // The interface demands this handler, but JSON text has no binary values, so the parser does
    // not call it here.
    bool binary(binary_t& value) override { return add(Json(std::move(value))); }
    // The parameter is the element count, which the parser cannot know for JSON text, so it is
    // ignored and the limits are kept by count and open.
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& key) override {
        // Tested when the key is read, before its value is, so the second value is never built.
        // path() is the object that holds the key, which makes the message name the repeated
        // member itself.
        if (stack_.back()->contains(key)) return fail(Member(path(), key), "the member is given twice");
        keys_.back() = std::move(key);
        return true;
    }
    // Reached for faults in the text itself; a handler that answers false does not lead here. That
    // keeps refusal_ empty for a syntax error, which is how ReadProjectBytes tells the two apart.
    // The message is copied because the exception does not outlive the call.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
        errorPosition_ = position;
        syntax_ = error.what();
        return false;
    }

    // Set when the text is not JSON: the byte position and the library's words.
    std::size_t errorPosition_ = 0;
    std::string syntax_;
    // Set when the text is JSON that no project file holds.
    std::optional<Refusal> refusal_;

private:
    // The path of the innermost open container.
    std::string path() const {
        // Walks from the root inwards, adding one step for each open container below it. Within
        // "screens[2].cells" the stack is the root, the screens array and the third screen: the
        // first step gives "screens", the second "screens[2]".
        std::string text;
        for (std::size_t level = 1; level < stack_.size(); ++level) {
            const Json& parent = *stack_[level - 1];
            // An open container has already been placed in its parent, so in an array it is the
            // last element, at size - 1. In an object it stands under the key read last at that
            // level.
            text = parent.is_array() ? Indexed(text, parent.size() - 1) : Member(text, keys_[level - 1]);
        }
        return text;
    }
    // The path of the value the parser is about to place.
    std::string next() const {
        // Unlike in path(), the value is not placed yet, so its index in an array is the present
        // size: with two screens stored, the next one is "screens[2]".
        if (stack_.empty()) return "";
        return stack_.back()->is_array() ? Indexed(path(), stack_.back()->size()) : Member(path(), keys_.back());
    }
    // Answers false so that a handler can record the reason and stop the parser in one return
    // statement.
    bool fail(std::string member, std::string reason) {
        refusal_ = Refusal{std::move(member), std::move(reason)};
        return false;
    }
    // Runs before a value is placed, so the tree cannot grow past the limit. Containers count as
    // values, keys do not.
    bool count() {
        if (++values_ > kMaxValues) return fail("", "the file holds more values than any project");
        return true;
    }
    // Places value where the parser stands; answers the place.
    Json* place(Json&& value) {
        // No open container means that this is the root value. A lone scalar such as 42 is
        // accepted here and refused by Decode, which needs an object.
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // key() has refused a repeated key by now, so this adds a member and does not overwrite
        // one.
        return &(parent[keys_.back()] = std::move(value));
    }
    bool add(Json&& value) {
        if (!count()) return false;
        // Tested before placing, since next() takes the array's size as the index of the value to
        // come.
        if (!stack_.empty() && stack_.back()->is_array() && !value.is_string())
            return fail(next(), std::string("a string or an object is needed, not ") + TypeName(value));
        place(std::move(value));
        return true;
    }
    bool open(Json&& container) {
        if (!count()) return false;
        // The stack holds the containers already open, so eight may be open at once and a ninth is
        // refused. The deepest place in a project needs seven: the root, objects, one object, its
        // frames, one frame, its layers, one layer.
        if (stack_.size() >= kMaxDepth) return fail(next(), "nested deeper than any member of a project");
        stack_.push_back(place(std::move(container)));
        // An empty slot for the new container's current key. An array leaves it unused, but it has
        // to exist so that keys_ and stack_ stay the same length and path() can index both by
        // level.
        keys_.emplace_back();
        return true;
    }
    bool close() {
        stack_.pop_back();
        keys_.pop_back();
        return true;
    }

    Json& root_;
    // The open containers, outermost first, as pointers into the tree under root_. They stay valid
    // because only the innermost container grows: a parent gets its next element, which may move
    // the earlier ones in memory, after the child has been closed and its pointer popped.
    std::vector<Json*> stack_;
    // The key read last in each open container, level by level with stack_.
    std::vector<std::string> keys_;
    std::size_t values_ = 0;
};

// Line and column (from 1) of the byte the parser stopped at: position
// counts the bytes read, that one included.
std::string LineAndColumn(std::string_view text, std::size_t position) {
    // Turns the count of bytes read into the index of the last one. The limit to the text's size
    // covers an error at the end of the text, which is then reported just behind the last byte.
    const std::size_t offending = std::min(position == 0 ? 0 : position - 1, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offending; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offending - lineStart + 1);
}

// The library's message without its "[json.exception.parse_error.101] parse
// error at line 1, column 2: " prefix, which names a position the caller
// gives in its own words.
std::string SyntaxReason(const std::string& what) {
    // The first ": " ends the position prefix; later ones belong to the reason and stay. A message
    // without any is kept whole.
    const auto colon = what.find(": ");
    std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
    // 35 is the length of the phrase tested for, its trailing space included; the two have to
    // change together.
    if (reason.rfind("syntax error while parsing value - ", 0) == 0) reason.erase(0, 35);
    return reason;
}

// ---------------------------------------------------------------- decoding

void NeedType(const Json& value, Json::value_t type, const char* needed, const std::string& path) {
    if (value.type() != type) Refuse(path, std::string(needed) + " is needed, not " + TypeName(value));
}

// An object whose members are exactly keys (in any order): missing and
// unknown members are refused.
const Json& Members(const Json& value, const std::string& path, std::initializer_list<std::string_view> keys) {
    // Has to run before a member is read with value["key"]: on a const object the library's
    // operator[] requires that the key exists. Repeated members were refused while parsing, so
    // after this the object holds each key exactly once.
    NeedType(value, Json::value_t::object, "an object", path);
    // Unknown members are looked for first, so a misspelt key is reported by the name that stands
    // in the file and not as a missing one.
    for (const auto& [key, member] : value.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) Refuse(Member(path, key), "unknown member");
    for (const std::string_view key : keys)
        if (!value.contains(key)) Refuse(path.empty() ? std::string("the file") : path, "the member " + Quoted(key) + " is missing");
    return value;
}

// Takes a JSON whole number into an int from lowest to highest, both included. highest must not be
// negative, because it is compared as an unsigned number.
int Integer(const Json& value, const std::string& path, int lowest, int highest) {
    if (!value.is_number_integer()) Refuse(path, std::string("a whole number is needed, not ") + TypeName(value));
    // The parser stores numbers without a minus sign as unsigned and negative ones as signed. The
    // unsigned ones are compared with highest before any conversion: 18446744073709551615 would
    // become -1 as a signed number and could slip under the limit. Only a value that passed is
    // converted, to be compared with lowest.
    const bool inRange = value.is_number_unsigned()
                             ? value.get<std::uint64_t>() <= std::uint64_t(highest) && std::int64_t(value.get<std::uint64_t>()) >= lowest
                             : value.get<std::int64_t>() >= lowest && value.get<std::int64_t>() <= highest;
    if (!inRange)
        Refuse(path, value.dump() + " is out of its range, " + std::to_string(lowest) + " to " + std::to_string(highest));
    return int(value.get<std::int64_t>());
}

// The reference points into the JSON tree, so it is good only as long as the tree is.
const std::string& String(const Json& value, const std::string& path) {
    NeedType(value, Json::value_t::string, "a string", path);
    return value.get_ref<const std::string&>();
}

const Json& Array(const Json& value, const std::string& path) {
    NeedType(value, Json::value_t::array, "an array", path);
    return value;
}

// Fixes the element count before the callers index the array, which the library does not check on
// a const array.
const Json& ArrayOf(const Json& value, const std::string& path, std::size_t count, const char* what) {
    Array(value, path);
    if (value.size() != count)
        Refuse(path, std::to_string(value.size()) + " " + what + " where " + std::to_string(count) + " are needed");
    return value;
}

// Takes both cases, although HexText writes capitals only; -1 marks any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes of a string of exactly 2 * count hexadecimal digits.
template <typename Out>
void Hex(const Json& value, const std::string& path, std::size_t count, Out out) {
    const std::string& text = String(value, path);
    // The length comes first, so that the loop can read two characters for each byte without a
    // test of its own.
    if (text.size() != 2 * count) Refuse(path, "not " + std::to_string(2 * count) + " hexadecimal digits");
    for (std::size_t i = 0; i < count; ++i) {
        const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) Refuse(path, "not " + std::to_string(2 * count) + " hexadecimal digits");
        // The first digit is the high half: "3C" gives 3 * 16 + 12 = 60. Bytes before a bad digit
        // are already written by the time it is refused, which does no harm because Decode fills a
        // project of its own that is then dropped.
        out[i] = Byte(high * 16 + low);
    }
}

// Fills a table of N entries from N strings, one for each entry, of kCharacterRows bytes each. N
// comes from the table's own type, so the number of strings needed follows from the table passed.
template <std::size_t N>
void HexRows(const Json& value, const std::string& path, std::array<CharacterRows, N>& rows) {
    ArrayOf(value, path, N, "strings");
    for (std::size_t i = 0; i < N; ++i) Hex(value[i], Indexed(path, i), kCharacterRows, rows[i].data());
}

// One string for each screen row, stored row after row: the cell at row r, column c ends up at
// index r * kScreenColumns + c.
void Cells(const Json& value, const std::string& path, ScreenCells& cells) {
    ArrayOf(value, path, kScreenRows, "rows");
    for (int row = 0; row < kScreenRows; ++row)
        Hex(value[row], Indexed(path, row), kScreenColumns, cells.data() + row * kScreenColumns);
}

// The presence of "object" picks one of two forms, and Members then holds the value to that form
// exactly, so a placement with both "object" and "sprite" is refused for the unknown member
// "sprite".
SpritePlacement Placement(const Json& value, const std::string& path) {
    SpritePlacement placement;
    NeedType(value, Json::value_t::object, "an object", path);
    if (value.contains("object")) {
        Members(value, path, {"object", "frame", "x", "y"});
        placement.object = String(value["object"], Member(path, "object"));
        // Bounded here only by the most frames an object may have. The objects are not decoded yet
        // when the screens are, so Check compares the frame with the object's real count.
        placement.frame = Integer(value["frame"], Member(path, "frame"), 0, kMaxObjectFrames - 1);
    } else {
        Members(value, path, {"sprite", "x", "y"});
        placement.sprite = Integer(value["sprite"], Member(path, "sprite"), 0, kSprites - 1);
    }
    placement.x = Integer(value["x"], Member(path, "x"), kMinPlacementX, kMaxPlacementX);
    placement.y = Integer(value["y"], Member(path, "y"), kMinPlacementY, kMaxPlacementY);
    return placement;
}

ProjectScreen Screen(const Json& value, const std::string& path) {
    Members(value, path, {"name", "cells", "sprites"});
    ProjectScreen screen;
    screen.name = String(value["name"], Member(path, "name"));
    Cells(value["cells"], Member(path, "cells"), screen.cells);
    const Json& sprites = Array(value["sprites"], Member(path, "sprites"));
    for (std::size_t i = 0; i < sprites.size(); ++i)
        screen.sprites.push_back(Placement(sprites[i], Indexed(Member(path, "sprites"), i)));
    return screen;
}

// The sides are read before the tiles because they give the length of each tile's string: 2 by 2
// characters make 4 bytes, or 8 digits.
MetatileSet Metatiles(const Json& value, const std::string& path) {
    Members(value, path, {"width", "height", "tiles"});
    MetatileSet metatiles;
    metatiles.width = Integer(value["width"], Member(path, "width"), 1, kMaxMetatileSide);
    metatiles.height = Integer(value["height"], Member(path, "height"), 1, kMaxMetatileSide);
    const std::string tilesPath = Member(path, "tiles");
    const Json& tiles = Array(value["tiles"], tilesPath);
    // Refused before any tile is decoded, so an overlong array costs no further work.
    if (tiles.size() > std::size_t(kMaxMetatiles))
        Refuse(tilesPath, std::to_string(tiles.size()) + " metatiles, more than " + std::to_string(kMaxMetatiles));
    const std::size_t size = std::size_t(metatiles.width * metatiles.height);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        std::vector<Byte> tile(size);
        Hex(tiles[i], Indexed(tilesPath, i), size, tile.data());
        metatiles.tiles.push_back(std::move(tile));
    }
    return metatiles;
}

// Each string is one row of width cells, each cell a metatile number in two digits. Whether such a
// metatile exists is left to Check.
TileMap Map(const Json& value, const std::string& path) {
    Members(value, path, {"name", "width", "height", "cells"});
    TileMap map;
    map.name = String(value["name"], Member(path, "name"));
    map.width = Integer(value["width"], Member(path, "width"), 1, kMaxMapSide);
    map.height = Integer(value["height"], Member(path, "height"), 1, kMaxMapSide);
    const std::string cellsPath = Member(path, "cells");
    const Json& cells = ArrayOf(value["cells"], cellsPath, std::size_t(map.height), "rows");
    // The sides are in range by now, which bounds this allocation, and the number of rows is known
    // to equal height.
    map.cells.resize(std::size_t(map.width) * std::size_t(map.height));
    for (int row = 0; row < map.height; ++row)
        Hex(cells[row], Indexed(cellsPath, row), std::size_t(map.width), map.cells.data() + std::size_t(row) * map.width);
    return map;
}

// Checks the form and the range of each number, but not how many frames and layers there are;
// Check holds those counts to their limits.
SpriteObject ObjectOf(const Json& value, const std::string& path) {
    Members(value, path, {"name", "frames"});
    SpriteObject object;
    object.name = String(value["name"], Member(path, "name"));
    const std::string framesPath = Member(path, "frames");
    const Json& frames = Array(value["frames"], framesPath);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const std::string framePath = Indexed(framesPath, f);
        Members(frames[f], framePath, {"ticks", "layers"});
        ObjectFrame frame;
        frame.ticks = Integer(frames[f]["ticks"], Member(framePath, "ticks"), 1, kMaxFrameTicks);
        const std::string layersPath = Member(framePath, "layers");
        const Json& layers = Array(frames[f]["layers"], layersPath);
        for (std::size_t l = 0; l < layers.size(); ++l) {
            const std::string layerPath = Indexed(layersPath, l);
            Members(layers[l], layerPath, {"sprite", "dx", "dy"});
            frame.layers.push_back(ObjectLayer{
                Integer(layers[l]["sprite"], Member(layerPath, "sprite"), 0, kSprites - 1),
                Integer(layers[l]["dx"], Member(layerPath, "dx"), kMinLayerOffset, kMaxLayerOffset),
                Integer(layers[l]["dy"], Member(layerPath, "dy"), kMinLayerOffset, kMaxLayerOffset)});
        }
        object.frames.push_back(std::move(frame));
    }
    return object;
}

// Holds its own patterns, colors and cells, in the same encoding as the character tables and the
// screens.
Bitmap BitmapOf(const Json& value, const std::string& path) {
    Members(value, path, {"name", "patterns", "colors", "cells"});
    Bitmap bitmap;
    bitmap.name = String(value["name"], Member(path, "name"));
    HexRows(value["patterns"], Member(path, "patterns"), bitmap.patterns);
    HexRows(value["colors"], Member(path, "colors"), bitmap.colors);
    Cells(value["cells"], Member(path, "cells"), bitmap.cells);
    return bitmap;
}

Project Decode(const Json& root) {
    NeedType(root, Json::value_t::object, "an object", "the file");
    // The format and the version first: a newer file is told as such, not
    // by the members it may have added.
    if (!root.contains("format")) Refuse("the file", "the member \"format\" is missing");
    if (String(root["format"], "format") != kProjectFormatName)
        Refuse("format", Quoted(root["format"].get<std::string>()) + " is not " + Quoted(kProjectFormatName));
    if (!root.contains("version")) Refuse("the file", "the member \"version\" is missing");
    const Json& version = root["version"];
    if (!version.is_number_integer()) Refuse("version", std::string("a whole number is needed, not ") + TypeName(version));
    // A version other than the known one ends the reading here, before the members are compared
    // with this version's list. Only a higher number gets the hint about a newer program; 0 or a
    // negative one is just reported.
    if (version != kProjectFormatVersion) {
        const bool newer = version.is_number_unsigned() && version.get<std::uint64_t>() > std::uint64_t(kProjectFormatVersion);
        Refuse("version", version.dump() + " is not 1" + (newer ? ": the file was made by a newer TAVIK" : ""));
    }
    // The empty path makes the refusals name root members plainly, and a missing one is reported
    // against "the file".
    Members(root, "", {"format", "version", "characters", "sprites", "screens", "metatiles", "maps", "objects", "bitmaps"});

    Project project;
    const Json& characters = Members(root["characters"], "characters", {"patterns", "colors"});
    HexRows(characters["patterns"], "characters.patterns", project.set.PatternTable);
    HexRows(characters["colors"], "characters.colors", project.set.ColorTable);

    const Json& sprites = Members(root["sprites"], "sprites", {"patterns", "colors"});
    ArrayOf(sprites["patterns"], "sprites.patterns", kSprites, "strings");
    for (int s = 0; s < kSprites; ++s)
        Hex(sprites["patterns"][s], Indexed("sprites.patterns", s), kSpriteBytes, project.set.SpritePatternTable[s].data());
    Hex(sprites["colors"], "sprites.colors", kSprites, project.set.SpriteColorTable.data());

    const Json& screens = Array(root["screens"], "screens");
    for (std::size_t i = 0; i < screens.size(); ++i) project.screens.push_back(Screen(screens[i], Indexed("screens", i)));
    project.metatiles = Metatiles(root["metatiles"], "metatiles");
    const Json& maps = Array(root["maps"], "maps");
    for (std::size_t i = 0; i < maps.size(); ++i) project.maps.push_back(Map(maps[i], Indexed("maps", i)));
    const Json& objects = Array(root["objects"], "objects");
    for (std::size_t i = 0; i < objects.size(); ++i) project.objects.push_back(ObjectOf(objects[i], Indexed("objects", i)));
    const Json& bitmaps = Array(root["bitmaps"], "bitmaps");
    for (std::size_t i = 0; i < bitmaps.size(); ++i) project.bitmaps.push_back(BitmapOf(bitmaps[i], Indexed("bitmaps", i)));
    // The file stores cells for each screen and no separate name table, so the set's table is
    // filled from the first screen. The test is needed because Check, which refuses a project
    // without screens, runs only after this.
    if (!project.screens.empty()) SetNameTable(project.set, project.screens.front().cells);
    return project;
}

// ---------------------------------------------------------------- checking

void CheckRange(int value, const std::string& path, int lowest, int highest) {
    if (value < lowest || value > highest)
        Refuse(path, std::to_string(value) + " is out of its range, " + std::to_string(lowest) + " to " + std::to_string(highest));
}

// The rules that span members, and every range again, so that a project
// made in code is held to what a read one is.
void Check(const Project& project) {
    // One map for all four kinds, so a screen and a tile map cannot share a name either.
    std::map<std::string, std::string, std::less<>> names;  // name -> path of its first use
    const auto name = [&](const std::string& value, const std::string& path) {
        if (!IsProjectName(value))
            Refuse(path, Quoted(value) + " is not a name: 1 to 31 letters, digits and _, not beginning with a digit");
        // emplace leaves an existing entry alone, so it->second is still the path of the first
        // use, and the message can name both places.
        if (const auto [it, added] = names.emplace(value, path); !added)
            Refuse(path, Quoted(value) + " is used twice (also " + it->second + ")");
    };
    // Decode accepts an empty screens array; this is where it is refused.
    if (project.screens.empty()) Refuse("screens", "a project holds at least one screen");
    for (std::size_t i = 0; i < project.screens.size(); ++i) name(project.screens[i].name, Member(Indexed("screens", i), "name"));
    for (std::size_t i = 0; i < project.maps.size(); ++i) name(project.maps[i].name, Member(Indexed("maps", i), "name"));
    for (std::size_t i = 0; i < project.objects.size(); ++i) name(project.objects[i].name, Member(Indexed("objects", i), "name"));
    for (std::size_t i = 0; i < project.bitmaps.size(); ++i) name(project.bitmaps[i].name, Member(Indexed("bitmaps", i), "name"));

    const MetatileSet& metatiles = project.metatiles;
    // The sides are held to their range before they are multiplied below, so the product stays
    // small.
    CheckRange(metatiles.width, "metatiles.width", 1, kMaxMetatileSide);
    CheckRange(metatiles.height, "metatiles.height", 1, kMaxMetatileSide);
    if (metatiles.tiles.size() > std::size_t(kMaxMetatiles))
        Refuse("metatiles.tiles", std::to_string(metatiles.tiles.size()) + " metatiles, more than " + std::to_string(kMaxMetatiles));
    for (std::size_t i = 0; i < metatiles.tiles.size(); ++i)
        if (metatiles.tiles[i].size() != std::size_t(metatiles.width * metatiles.height))
            Refuse(Indexed("metatiles.tiles", i), "not " + std::to_string(metatiles.width * metatiles.height) + " characters");

    for (std::size_t m = 0; m < project.maps.size(); ++m) {
        const TileMap& map = project.maps[m];
        const std::string path = Indexed("maps", m);
        CheckRange(map.width, Member(path, "width"), 1, kMaxMapSide);
        CheckRange(map.height, Member(path, "height"), 1, kMaxMapSide);
        // Encode, and the division by the width below, rely on the sides and the cell count tested
        // up to here.
        if (map.cells.size() != std::size_t(map.width) * std::size_t(map.height))
            Refuse(Member(path, "cells"), "not " + std::to_string(map.width) + " x " + std::to_string(map.height) + " cells");
        // Without metatiles every cell fails, so a project with a map needs at least one. The path
        // names the row's string as it stands in the file and the text names the column: at a
        // width of 32, cell 70 is reported at cells[2] as map cell 6.
        for (std::size_t c = 0; c < map.cells.size(); ++c)
            if (map.cells[c] >= metatiles.tiles.size())
                Refuse(Indexed(Member(path, "cells"), c / std::size_t(map.width)),
                       "map cell " + std::to_string(c % std::size_t(map.width)) + " is metatile " + std::to_string(map.cells[c]) +
                           ", and there are " + std::to_string(metatiles.tiles.size()) + " metatiles");
    }

    for (std::size_t o = 0; o < project.objects.size(); ++o) {
        const SpriteObject& object = project.objects[o];
        const std::string framesPath = Member(Indexed("objects", o), "frames");
        // A placement shows one frame of an object, so an object without frames would leave
        // nothing to refer to.
        if (object.frames.empty() || object.frames.size() > std::size_t(kMaxObjectFrames))
            Refuse(framesPath, std::to_string(object.frames.size()) + " frames, not 1 to " + std::to_string(kMaxObjectFrames));
        for (std::size_t f = 0; f < object.frames.size(); ++f) {
            const ObjectFrame& frame = object.frames[f];
            const std::string framePath = Indexed(framesPath, f);
            CheckRange(frame.ticks, Member(framePath, "ticks"), 1, kMaxFrameTicks);
            const std::string layersPath = Member(framePath, "layers");
            if (frame.layers.empty() || frame.layers.size() > std::size_t(kMaxObjectLayers))
                Refuse(layersPath, std::to_string(frame.layers.size()) + " layers, not 1 to " + std::to_string(kMaxObjectLayers));
            for (std::size_t l = 0; l < frame.layers.size(); ++l) {
                const std::string layerPath = Indexed(layersPath, l);
                CheckRange(frame.layers[l].sprite, Member(layerPath, "sprite"), 0, kSprites - 1);
                CheckRange(frame.layers[l].dx, Member(layerPath, "dx"), kMinLayerOffset, kMaxLayerOffset);
                CheckRange(frame.layers[l].dy, Member(layerPath, "dy"), kMinLayerOffset, kMaxLayerOffset);
            }
        }
    }

    for (std::size_t s = 0; s < project.screens.size(); ++s) {
        const std::string spritesPath = Member(Indexed("screens", s), "sprites");
        // Summed over all the placements of one screen, because the limit holds for the screen and
        // one object may take several hardware sprites.
        int entries = 0;
        const auto& placements = project.screens[s].sprites;
        for (std::size_t p = 0; p < placements.size(); ++p) {
            const SpritePlacement& placement = placements[p];
            const std::string path = Indexed(spritesPath, p);
            // An empty object name means a plain sprite; Encode makes the same test to pick the
            // form it writes.
            if (placement.object.empty()) {
                CheckRange(placement.sprite, Member(path, "sprite"), 0, kSprites - 1);
            } else {
                const auto found = std::find_if(project.objects.begin(), project.objects.end(),
                                                [&](const SpriteObject& o) { return o.name == placement.object; });
                if (found == project.objects.end()) Refuse(Member(path, "object"), "no object is named " + Quoted(placement.object));
                // The negative test comes first: converted to an unsigned size, -1 would become a
                // huge number.
                if (placement.frame < 0 || std::size_t(placement.frame) >= found->frames.size())
                    Refuse(Member(path, "frame"), std::to_string(placement.frame) + " is not a frame of " + Quoted(found->name) +
                                                      ", which has " + std::to_string(found->frames.size()));
            }
            CheckRange(placement.x, Member(path, "x"), kMinPlacementX, kMaxPlacementX);
            CheckRange(placement.y, Member(path, "y"), kMinPlacementY, kMaxPlacementY);
            // Comes after the tests above, so PlacementEntries is asked only about a placement
            // whose object and frame exist. The refusal names the placement that takes the sum
            // over the limit; reaching the limit exactly is allowed.
            entries += int(PlacementEntries(project, placement).size());
            if (entries > kHardwareSprites) Refuse(path, "the screen's placements make more than 32 hardware sprites");
        }
    }
}

// ---------------------------------------------------------------- writing

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The reverse of Hex: two digits for each byte, high half first, so 60 becomes "3C".
std::string HexText(const Byte* bytes, std::size_t count) {
    std::string text(2 * count, '0');
    for (std::size_t i = 0; i < count; ++i) {
        text[2 * i] = kHexDigits[bytes[i] >> 4];
        text[2 * i + 1] = kHexDigits[bytes[i] & 15];
    }
    return text;
}

template <std::size_t N>
Json HexRowsJson(const std::array<CharacterRows, N>& rows) {
    Json array = Json::array();
    for (const CharacterRows& row : rows) array.push_back(HexText(row.data(), row.size()));
    return array;
}

Json CellsJson(const ScreenCells& cells) {
    Json array = Json::array();
    for (int row = 0; row < kScreenRows; ++row) array.push_back(HexText(cells.data() + row * kScreenColumns, kScreenColumns));
    return array;
}

// Builds the tree that Decode reads back, so a member added here has to be added to the matching
// Members list and decoded there, or the written file is refused as holding an unknown member. The
// JSON type keeps members in the order they are added, which makes the order of these statements
// the order in the file.
Json Encode(const Project& project) {
    Json root = Json::object();
    root["format"] = kProjectFormatName;
    root["version"] = kProjectFormatVersion;
    // The library turns a braced list into an object when each element is a pair that begins with
    // a string, as here; otherwise it would become an array.
    root["characters"] = {{"patterns", HexRowsJson(project.set.PatternTable)}, {"colors", HexRowsJson(project.set.ColorTable)}};
    Json spritePatterns = Json::array();
    for (const SpritePattern& sprite : project.set.SpritePatternTable) spritePatterns.push_back(HexText(sprite.data(), sprite.size()));
    root["sprites"] = {{"patterns", std::move(spritePatterns)},
                       {"colors", HexText(project.set.SpriteColorTable.data(), project.set.SpriteColorTable.size())}};

    Json screens = Json::array();
    for (const ProjectScreen& screen : project.screens) {
        Json placements = Json::array();
        for (const SpritePlacement& p : screen.sprites) {
            Json placement = Json::object();
            // Writes just the fields of the form in use. A plain sprite's frame number, or an
            // object placement's sprite number, is not stored.
            if (p.object.empty()) {
                placement["sprite"] = p.sprite;
            } else {
                placement["object"] = p.object;
                placement["frame"] = p.frame;
            }
            placement["x"] = p.x;
            placement["y"] = p.y;
            placements.push_back(std::move(placement));
        }
        Json entry = Json::object();
        entry["name"] = screen.name;
        entry["cells"] = CellsJson(screen.cells);
        entry["sprites"] = std::move(placements);
        screens.push_back(std::move(entry));
    }
    root["screens"] = std::move(screens);

    Json tiles = Json::array();
    for (const std::vector<Byte>& tile : project.metatiles.tiles) tiles.push_back(HexText(tile.data(), tile.size()));
    Json metatiles = Json::object();
    metatiles["width"] = project.metatiles.width;
    metatiles["height"] = project.metatiles.height;
    metatiles["tiles"] = std::move(tiles);
    root["metatiles"] = std::move(metatiles);

    Json maps = Json::array();
    for (const TileMap& map : project.maps) {
        Json rows = Json::array();
        // Reads height rows of width cells straight from the vector, so the cell count must equal
        // their product; Check tests this.
        for (int row = 0; row < map.height; ++row)
            rows.push_back(HexText(map.cells.data() + std::size_t(row) * map.width, std::size_t(map.width)));
        Json entry = Json::object();
        entry["name"] = map.name;
        entry["width"] = map.width;
        entry["height"] = map.height;
        entry["cells"] = std::move(rows);
        maps.push_back(std::move(entry));
    }
    root["maps"] = std::move(maps);

    Json objects = Json::array();
    for (const SpriteObject& object : project.objects) {
        Json frames = Json::array();
        for (const ObjectFrame& frame : object.frames) {
            Json layers = Json::array();
            for (const ObjectLayer& layer : frame.layers) {
                Json entry = Json::object();
                entry["sprite"] = layer.sprite;
                entry["dx"] = layer.dx;
                entry["dy"] = layer.dy;
                layers.push_back(std::move(entry));
            }
            Json entry = Json::object();
            entry["ticks"] = frame.ticks;
            entry["layers"] = std::move(layers);
            frames.push_back(std::move(entry));
        }
        Json entry = Json::object();
        entry["name"] = object.name;
        entry["frames"] = std::move(frames);
        objects.push_back(std::move(entry));
    }
    root["objects"] = std::move(objects);

    Json bitmaps = Json::array();
    for (const Bitmap& bitmap : project.bitmaps) {
        Json entry = Json::object();
        entry["name"] = bitmap.name;
        entry["patterns"] = HexRowsJson(bitmap.patterns);
        entry["colors"] = HexRowsJson(bitmap.colors);
        entry["cells"] = CellsJson(bitmap.cells);
        bitmaps.push_back(std::move(entry));
    }
    root["bitmaps"] = std::move(bitmaps);
    return root;
}

}  // namespace

// An empty result means that the project may be written. Only the first broken rule is reported,
// since Check stops at it.
std::string ProjectRefusal(const Project& project) {
    try {
        Check(project);
    } catch (const Refusal& refusal) {
        return refusal.member + ": " + refusal.reason;
    }
    return {};
}

// Expects a project that ProjectRefusal accepts, because Encode takes the map sides at their word.
// The text is indented by two spaces for each level.
std::string ProjectFileBytes(const Project& project) { return Encode(project).dump(2) + "\n"; }

// Reads text already in memory; path serves only to begin the messages. On a refusal the caller's
// project keeps its former content.
ProjectLoad ReadProjectBytes(const std::string& path, std::string_view bytes, Project& project) {
    ProjectLoad load;
    Json root;
    TreeBuilder builder(root);
    // The parser takes the whole text as one value, so anything but white space after it is a
    // syntax error.
    const bool parsed = Json::sax_parse(bytes.begin(), bytes.end(), &builder);
    if (!parsed) {
        // A stored refusal means well-formed JSON that no project holds, told by its member;
        // otherwise the text itself is broken, told by line and column.
        load.refusal = builder.refusal_
                           ? path + ": " + (builder.refusal_->member.empty() ? "" : builder.refusal_->member + ": ") + builder.refusal_->reason
                           : path + " is not JSON text: " + LineAndColumn(bytes, builder.errorPosition_) + ": " +
                                 SyntaxReason(builder.syntax_);
        return load;
    }
    try {
        // Decoded and checked in a local project and moved out last, so a refusal halfway leaves
        // nothing half replaced.
        Project read = Decode(root);
        Check(read);
        project = std::move(read);
    } catch (const Refusal& refusal) {
        load.refusal = path + ": " + refusal.member + ": " + refusal.reason;
        return load;
    }
    load.loaded = true;
    return load;
}

// A failure to read, or a file over the size limit, comes back in ReadSignedFile's own words, and
// no parse is tried. kMaxValues is derived from the same limit, so the two move together.
ProjectLoad ReadProjectFile(const std::string& path, Project& project) {
    std::string bytes;
    if (std::string refusal = ReadSignedFile(path, bytes, "", kMaxProjectFileSize, "a project file"); !refusal.empty())
        return ProjectLoad{false, std::move(refusal)};
    return ReadProjectBytes(path, bytes, project);
}

// The check runs before anything is written, so a refused project leaves an existing file at path
// as it was. error may be null for such a refusal; the result alone then tells of it.
bool WriteProjectFile(const std::string& path, const Project& project, std::string* error) {
    if (const std::string refusal = ProjectRefusal(project); !refusal.empty()) {
        if (error) *error = "Cannot write " + path + ": " + refusal;
        return false;
    }
    return WriteFileAtomically(path, ProjectFileBytes(project), error);
}

}  // namespace tavik
