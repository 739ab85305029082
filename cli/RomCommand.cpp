// rom IN.dat|P.tavik OUT.rom --machine coleco|msx [--compress none|rle|zx0]
// [--sprites] [--screen NAME | --map NAME [--at X,Y]] [--force]: a cartridge
// image that shows the set's screen, as the editor's "Build Cartridge" writes
// it, or a project's screen or map window.
#include <optional>
#include <tuple>
#include <utility>

#include "CliSupport.h"
#include "Commands.h"
#include "cartridge/Cartridge.h"
#include "model/GraphicsSet.h"

namespace tavik::cli {
namespace {

// The names the core gives the machines and compressions.
std::optional<CartridgeMachine> ParseMachine(const std::string& text) {
    // The spelling comes from CartridgeMachineName and must match exactly, case included. A
    // further machine has to be added to this list before the command line can choose it.
    for (const CartridgeMachine machine : {CartridgeMachine::Coleco, CartridgeMachine::Msx})
        if (text == CartridgeMachineName(machine)) return machine;
    return std::nullopt;
}

std::optional<TableEncoding> ParseCompression(const std::string& text) {
    // Works as ParseMachine does: an encoding missing from this list cannot be chosen, even if the
    // core has a name for it.
    for (const TableEncoding compression : {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0})
        if (text == CartridgeCompressionName(compression)) return compression;
    return std::nullopt;
}

// "X,Y": two whole numbers, each a map character column or row.
std::optional<std::pair<int, int>> ParsePosition(const std::string& text) {
    // Splits at the first comma, so "12,5" gives x = 12 and y = 5; anything after a second comma
    // stays in the y part.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    // The last character position of the largest possible map: metatiles on a side times
    // characters on a metatile's side, less 1 because positions start at 0. The size of the map
    // actually chosen is not known here, so this is only an outer limit.
    const int most = kMaxMapSide * kMaxMetatileSide - 1;
    const auto x = ParseNumber(text.substr(0, comma), 0, most);
    const auto y = ParseNumber(text.substr(comma + 1), 0, most);
    if (!x || !y) return std::nullopt;
    return std::make_pair(*x, *y);
}

}  // namespace

// Options may come in any order, so rules that join two of them wait until the loop has seen them
// all. Those that depend on the kind of input wait until the file is loaded.
int RunRom(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    CartridgeOptions options;
    CartridgeView view;
    // These record what was typed. machine is needed because options.machine alone cannot show
    // whether --machine was given.
    bool machine = false, force = false, screen = false, at = false;
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) {
            files.push_back(arg->text);
        } else if (arg->text == "--machine") {
            const auto value = reader.value();
            if (!value) return UsageError("rom", "--machine needs coleco or msx");
            const auto parsed = ParseMachine(*value);
            if (!parsed) return UsageError("rom", "unknown machine '" + *value + "' (coleco or msx)");
            options.machine = *parsed;
            machine = true;
        } else if (arg->text == "--compress") {
            const auto value = reader.value();
            if (!value) return UsageError("rom", "--compress needs none, rle or zx0");
            const auto parsed = ParseCompression(*value);
            if (!parsed) return UsageError("rom", "unknown compression '" + *value + "' (none, rle or zx0)");
            options.compression = *parsed;
        } else if (arg->text == "--screen" || arg->text == "--map") {
            const auto value = reader.value();
            if (!value) return UsageError("rom", arg->text + " needs a name");
            // view has room for one name, so a second --screen or --map is refused, even when it
            // repeats the first.
            if (screen || view.map) return UsageError("rom", "give one --screen or --map");
            (arg->text == "--map" ? view.map : screen) = true;
            // The same field holds a screen's or a map's name; view.map tells which.
            view.name = *value;
        } else if (arg->text == "--at") {
            const auto value = reader.value();
            if (!value) return UsageError("rom", "--at needs X,Y");
            const auto position = ParsePosition(*value);
            if (!position)
                return UsageError("rom", "bad position '" + *value + "' (X,Y: map character column and row, from 0)");
            // Stored even if --map has not been seen yet; the pairing is tested after the loop
            // through at.
            std::tie(view.x, view.y) = *position;
            at = true;
        } else if (arg->text == "--sprites") {
            options.sprites = true;
        } else if (arg->text == "--force") {
            force = true;
        } else {
            return UsageError("rom", "unknown option '" + arg->text + "'");
        }
    }
    if (const std::string reason = InputOutputUsage(files); !reason.empty()) return UsageError("rom", reason);
    if (!machine) return UsageError("rom", "missing --machine coleco|msx");
    if (at && !view.map) return UsageError("rom", "--at is for --map");
    const std::string& in = files[0];
    const std::string& out = files[1];
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::PreviewCartridge, in, FileKind::Dat);
        !refusal.empty())
        return Failure(refusal);

    ExportInput input;
    if (!LoadExportInput(in, input)) return 1;
    // This has to follow the load, which is what tells whether the input is a project. It is still
    // reported as bad usage, because the options do not fit the file.
    if (!input.isProject && (screen || view.map))
        return UsageError("rom", std::string(screen ? "--screen" : "--map") + " is for a project; " + in +
                                     " is a graphics file");
    // Only a project uses view. If neither --screen nor --map was given, it is passed on with its
    // default values.
    const CartridgeImage image = input.isProject ? BuildProjectCartridge(input.project, view, options)
                                                 : BuildCartridge(input.set, options);
    // A refusal stops before any output is written, while warnings are shown and the image is
    // written all the same.
    if (!image.refusal.empty()) return Failure((input.isProject ? in + ": " : "rom: ") + image.refusal);
    for (const std::string& warning : image.warnings) Warn(warning);
    // Built from the iterator range, so zero bytes in the image are kept and do not end the string
    // early.
    return WriteCommandOutput(out, FileKind::PreviewCartridge, force,
                              std::string(image.bytes.begin(), image.bytes.end()));
}

}  // namespace tavik::cli
