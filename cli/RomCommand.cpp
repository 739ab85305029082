// rom IN.dat OUT.rom --machine coleco|msx [--compress none|rle|zx0] [--sprites]
// [--force]: a cartridge image that shows the set's screen, as the editor's
// "Build Cartridge" writes it.
#include <optional>

#include "CliSupport.h"
#include "Commands.h"
#include "cartridge/Cartridge.h"
#include "model/GraphicsSet.h"

namespace tavik::cli {
namespace {

// The names the core gives the machines and compressions.
std::optional<CartridgeMachine> ParseMachine(const std::string& text) {
    for (const CartridgeMachine machine : {CartridgeMachine::Coleco, CartridgeMachine::Msx})
        if (text == CartridgeMachineName(machine)) return machine;
    return std::nullopt;
}

std::optional<TableEncoding> ParseCompression(const std::string& text) {
    for (const TableEncoding compression : {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0})
        if (text == CartridgeCompressionName(compression)) return compression;
    return std::nullopt;
}

}  // namespace

int RunRom(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    CartridgeOptions options;
    bool machine = false, force = false;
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
    const std::string& in = files[0];
    const std::string& out = files[1];
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::PreviewCartridge, in, FileKind::Dat);
        !refusal.empty())
        return Failure(refusal);

    GraphicsSet set;
    if (!LoadInput(in, set)) return 1;
    const CartridgeImage image = BuildCartridge(set, options);
    if (!image.refusal.empty()) return Failure("rom: " + image.refusal);
    for (const std::string& warning : image.warnings) Warn(warning);
    return WriteCommandOutput(out, FileKind::PreviewCartridge, force,
                              std::string(image.bytes.begin(), image.bytes.end()));
}

}  // namespace tavik::cli
