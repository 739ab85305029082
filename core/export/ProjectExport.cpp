/*
 * Gathers what a project's export writes beyond its character and sprite tables, as parts of
 * numbers and plain bytes, and decides whether the export is refused. ProjectExportPartsOf picks
 * the items by name, then tests their symbols for clashes and the map sizes, and builds parts only
 * when all of that passed. ExportSymbols is the one list the clash test reads, so a symbol newly
 * written by an export must be added there as well.
 */
#include "export/ProjectExport.h"

#include <algorithm>
#include <unordered_map>

#include "compress/Zx0.h"

namespace tavik {
namespace {

std::string Upper(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return upper;
}

// The items of items named in names, in that order (every item when names
// is empty), or the refusal of a name.
template <typename Item>
std::string Chosen(const std::vector<Item>& items, const std::vector<std::string>& names, const char* kind,
                   std::vector<const Item*>& chosen) {
    if (names.empty()) {
        // The chosen pointers point into the project's own vectors, which must not change while
        // they are in use.
        for (const Item& item : items) chosen.push_back(&item);
        return {};
    }
    for (const std::string& name : names) {
        const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.name == name; });
        if (found == items.end()) return "the project has no " + std::string(kind) + " named \"" + name + "\"";
        // Comparing addresses finds an item that was already picked. The name lookup above is
        // exact, so "Title" does not find "title".
        if (std::find(chosen.begin(), chosen.end(), &*found) != chosen.end())
            return "the " + std::string(kind) + " \"" + name + "\" is selected twice";
        chosen.push_back(&*found);
    }
    return {};
}

}  // namespace

std::string ScreenSymbol(std::string_view name) { return "SCREEN_" + Upper(name); }
std::string MapSymbol(std::string_view name) { return "MAP_" + Upper(name); }

// The text is also a key: ExportSymbolClash compares its owner argument with these strings, so a
// caller has to pass one spelled exactly like this.
std::string ExportOwner(ProjectItemKind kind, std::string_view name) {
    const char* word = kind == ProjectItemKind::Screen ? "screen "
                       : kind == ProjectItemKind::Map  ? "map "
                       : kind == ProjectItemKind::Object ? "object "
                                                         : "bitmap ";
    // The brackets make a std::string first; word + "\"" would add two pointers and not compile.
    return word + ("\"" + std::string(name) + "\"");
}

std::vector<ExportSymbol> ExportSymbols(const ExportNames& names, TableEncoding encoding) {
    const std::string suffix = EncodingSuffix(encoding);
    std::vector<ExportSymbol> symbols;
    const auto add = [&](std::string symbol, const std::string& owner) { symbols.push_back({std::move(symbol), owner}); };
    // An array, and the length define the header gives it.
    const auto array = [&](const std::string& name, const std::string& owner) {
        add(name + suffix, owner);
        add(name + suffix + "_SIZE", owner);
    };
    const std::string tables = "the characters and sprites";
    for (const char* name : {"PATTERN", "COLOR", "SPATTERN"}) array(name, tables);
    // The sprite table names take no encoding suffix, so they are added one by one instead of
    // through array.
    add("SPRITESINIT", tables);
    add("SPRITESINIT_SIZE", tables);
    add("SPRITESINITSIZE", tables);
    add("SATTRIB", tables);
    const std::string metatiles = "the metatiles";
    // Listed even for a project without metatiles, so whether names clash does not depend on there
    // being any.
    array("METATILES", metatiles);
    for (const char* name : {"METATILE_WIDTH", "METATILE_HEIGHT", "METATILE_COUNT"}) add(name, metatiles);
    for (const std::string& name : names.screens) array(ScreenSymbol(name), ExportOwner(ProjectItemKind::Screen, name));
    for (const std::string& name : names.maps) {
        const std::string owner = ExportOwner(ProjectItemKind::Map, name), symbol = MapSymbol(name);
        array(symbol, owner);
        add(symbol + "_WIDTH", owner);
        add(symbol + "_HEIGHT", owner);
    }
    return symbols;
}

std::string ExportSymbolClash(const ExportNames& names, std::string_view owner) {
    // All three encodings are tried whichever one is exported. Maps "A" and "A_WIDTH" meet only in
    // Plain, at MAP_A_WIDTH, since Rle makes the second one MAP_A_WIDTHRLE; they are refused for
    // Rle too.
    for (const TableEncoding encoding : {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0}) {
        const std::vector<ExportSymbol> symbols = ExportSymbols(names, encoding);
        // The keys are views into symbols, which therefore must not grow or go away while this map
        // is used.
        std::unordered_map<std::string_view, const ExportSymbol*> first;
        for (const ExportSymbol& symbol : symbols) {
            const auto [seen, isNew] = first.emplace(symbol.symbol, &symbol);
            // emplace keeps the first holder of a symbol, so a later one is compared with that.
            // With an owner given, a clash is passed over when neither side belongs to it.
            if (isNew || (!owner.empty() && symbol.owner != owner && seen->second->owner != owner)) continue;
            return seen->second->owner + " and " + symbol.owner + " would both make the symbol " + symbol.symbol +
                   " in an export";
        }
    }
    return {};
}

ProjectExportParts ProjectExportPartsOf(const Project& project, const ProjectExportSelection& selection,
                                        TableEncoding encoding) {
    ProjectExportParts result;
    std::vector<const ProjectScreen*> screens;
    std::vector<const TileMap*> maps;
    result.refusal = Chosen(project.screens, selection.screens, "screen", screens);
    if (result.refusal.empty()) result.refusal = Chosen(project.maps, selection.maps, "map", maps);
    if (result.refusal.empty()) {
        ExportNames names;
        for (const ProjectScreen* screen : screens) names.screens.push_back(screen->name);
        for (const TileMap* map : maps) names.maps.push_back(map->name);
        result.refusal = ExportSymbolClash(names);
    }
    for (const TileMap* map : maps) {
        const std::size_t size = map->cells.size();
        // Once a refusal is set the remaining maps are skipped, so the message names the first map
        // that is too long. A map of exactly kZx0MaxInput bytes still passes.
        if (!result.refusal.empty() || encoding != TableEncoding::Zx0 || size <= kZx0MaxInput) continue;
        result.refusal = "map \"" + map->name + "\" is " + std::to_string(size) + " bytes; the ZX0 encoder takes at most " +
                         std::to_string(kZx0MaxInput) + ": export it plain or with RLE";
    }
    if (!result.refusal.empty()) return result;

    for (const ProjectScreen* screen : screens)
        result.parts.push_back({{}, ScreenSymbol(screen->name), std::vector<Byte>(screen->cells.begin(), screen->cells.end())});
    const MetatileSet& metatiles = project.metatiles;
    ProjectExportPart tiles{{{"METATILE_WIDTH", metatiles.width},
                             {"METATILE_HEIGHT", metatiles.height},
                             {"METATILE_COUNT", int(metatiles.tiles.size())}},
                            {},
                            {}};
    // With no metatiles the name stays empty, which marks a part without an array; its three
    // numbers are still written, METATILE_COUNT as 0.
    if (!metatiles.tiles.empty()) tiles.name = "METATILES";
    for (const std::vector<Byte>& tile : metatiles.tiles) tiles.bytes.insert(tiles.bytes.end(), tile.begin(), tile.end());
    result.parts.push_back(std::move(tiles));
    for (const TileMap* map : maps) {
        const std::string symbol = MapSymbol(map->name);
        result.parts.push_back({{{symbol + "_WIDTH", map->width}, {symbol + "_HEIGHT", map->height}}, symbol, map->cells});
    }
    return result;
}

}  // namespace tavik
