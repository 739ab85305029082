// project SUBCOMMAND ...: project files (.tavik) made, grown, listed and cut
// back into graphics files.
//   project new OUT.tavik [--from IN.dat] [--force]
//   project add-screen P.tavik NAME [--from IN.dat]
//   project extract P.tavik NAME OUT.dat [--force]
//   project list P.tavik
//   project metatiles P.tavik SCREEN MAP
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "Commands.h"
#include "files/DatFile.h"
#include "files/ProjectFile.h"
#include "model/GraphicsSet.h"
#include "project/ProjectOps.h"

namespace tavik::cli {
namespace {

// Runs the project command in two stages. ParseProject sorts the command line into a ProjectJob
// and checks it against the kSubcommands table, and RunProject then picks the runner for the
// subcommand. Apart from the one for "new", which starts from a graphics set, a runner loads the
// project into memory, works on it there, and only then writes a file or prints. Results travel
// back as exit codes, where 0 means that the caller may go on.
constexpr std::string_view kCommand = "project";

// Filled by ParseProject and only read by the runners. After a successful parse, arguments has
// exactly as many entries as the subcommand's table row names, which is why the runners index it
// without a size check.
struct ProjectJob {
    std::string subcommand;
    std::vector<std::string> arguments;  // after the subcommand
    // Stays empty when --from is not given; if it is repeated, the last value wins.
    std::optional<std::string> from;
    bool force = false;
};

// A subcommand: the names of its arguments, for "missing ..." and whether
// it takes --from and --force.
struct Subcommand {
    std::string_view name;
    // In the order they are typed. The length of this list is also the exact number of arguments
    // the subcommand takes.
    std::vector<std::string_view> arguments;
    bool from = false;
    bool force = false;
};

// A row added here also needs a branch in RunProject: a name with no test of its own there falls
// through to RunMetatiles.
const Subcommand kSubcommands[] = {
    {"new", {"output file"}, true, true},
    {"add-screen", {"project file", "screen name"}, true, false},
    {"extract", {"project file", "screen name", "output file"}, false, true},
    {"list", {"project file"}, false, false},
    {"metatiles", {"project file", "screen name", "map name"}, false, false},
};

// "a", "a and b", "a, b and c" (or "a, b or c").
std::string Listed(const std::vector<std::string_view>& items, std::string_view last = " and ") {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The separator goes in front of an item, so a single item gets none. With three items, i
        // = 1 adds the comma and i = 2, the final one, adds last.
        if (i > 0) text += i + 1 == items.size() ? last : ", ";
        text += items[i];
    }
    return text;
}

// Reads the arguments into job; returns 0, or the exit code of bad usage.
int ParseProject(const std::vector<std::string>& args, ProjectJob& job) {
    std::vector<std::string> words;
    // Options are kept until the subcommand is known, because they may be typed before it, as in
    // "project --force new OUT.tavik". Whether they suit the subcommand is tested after the loop.
    std::vector<std::string> options;
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) {
            words.push_back(arg->text);
        } else if (arg->text == "--from") {
            const auto value = reader.value();
            if (!value) return UsageError(kCommand, "--from needs a graphics file");
            job.from = *value;
            options.push_back(arg->text);
        } else if (arg->text == "--force") {
            job.force = true;
            options.push_back(arg->text);
        } else {
            return UsageError(kCommand, "unknown option '" + arg->text + "'");
        }
    }
    std::vector<std::string_view> names;
    // The views point into the static table, so they stay valid as long as they are needed.
    for (const Subcommand& subcommand : kSubcommands) names.push_back(subcommand.name);
    if (words.empty()) return UsageError(kCommand, "missing subcommand (" + Listed(names, " or ") + ")");
    const auto* found = std::find_if(std::begin(kSubcommands), std::end(kSubcommands),
                                     [&](const Subcommand& subcommand) { return subcommand.name == words[0]; });
    if (found == std::end(kSubcommands)) return UsageError(kCommand, "unknown subcommand '" + words[0] + "'");
    job.subcommand = words[0];
    job.arguments.assign(words.begin() + 1, words.end());
    for (const std::string& option : options)
        if ((option == "--from" && !found->from) || (option == "--force" && !found->force))
            return UsageError(kCommand, option + " does not go with project " + job.subcommand);
    // Names only what is still to be given. For extract with one argument typed, the list starts
    // at index 1 and the message reads "missing screen name and output file".
    if (job.arguments.size() < found->arguments.size())
        return UsageError(kCommand, "missing " + Listed({found->arguments.begin() + std::ptrdiff_t(job.arguments.size()),
                                                         found->arguments.end()}));
    if (job.arguments.size() > found->arguments.size()) return UsageError(kCommand, "too many arguments");
    return 0;
}

int NoScreen(const std::string& path, const std::string& name) {
    return Failure(path + ": no screen is named \"" + name + "\"");
}

// Writes a project back over the file it was read from. That file was just
// read whole as a project, so it is replaced whatever order its members
// were written in.
int ReplaceProject(const std::string& path, const Project& project) {
    // There is no --force test on this path: the subcommands that change a project in place do not
    // take that option.
    std::string error;
    return WriteProjectFile(path, project, &error) ? 0 : Failure(error);
}

int RunNewProject(const ProjectJob& job) {
    const std::string& out = job.arguments[0];
    // The starting set is used as it is unless --from is given, when LoadInput fills it from the
    // graphics file.
    GraphicsSet set = NewGraphicsSet();
    if (job.from) {
        // Tested before the input is read, so an output that would land on the --from file is
        // turned down at once.
        if (const std::string refusal = OutputOverInputRefusal(out, FileKind::Project, *job.from, FileKind::Dat);
            !refusal.empty())
            return Failure(refusal);
        if (!LoadInput(*job.from, set)) return 1;
    }
    return WriteProjectOutput(out, ProjectOfSet(set), job.force);
}

int RunAddScreen(const ProjectJob& job) {
    const std::string& path = job.arguments[0];
    const std::string& name = job.arguments[1];
    // Two checks on the name: this one needs no file and counts as bad usage, while NameRefusal
    // below has to see the loaded project and counts as a failure.
    if (const std::string reason = NameUsage("screen", name); !reason.empty()) return UsageError(kCommand, reason);
    Project project;
    if (!LoadProjectInput(path, project)) return 1;
    if (const std::string refusal = NameRefusal(project, name); !refusal.empty()) return Failure(path + ": " + refusal);

    ProjectScreen screen{name, {}, {}};
    // Without --from the new screen is filled with the space character, code 32.
    screen.cells.fill(Byte(' '));
    if (job.from) {
        GraphicsSet set;
        if (!LoadInput(*job.from, set)) return 1;
        // Only the cells come from the graphics file. Its patterns and colors are left behind, so
        // when they differ from the project's, the same cells will look different; that earns a
        // warning, but the screen is still added.
        screen.cells = ScreenCellsOf(set);
        if (set.PatternTable != project.set.PatternTable || set.ColorTable != project.set.ColorTable)
            Warn(*job.from + ": its characters differ from those of " + path +
                 "; the new screen shows the project's characters");
    }
    // Added at the end, so the screens already there keep their order.
    project.screens.push_back(std::move(screen));
    return ReplaceProject(path, project);
}

int RunExtract(const ProjectJob& job) {
    const std::string& path = job.arguments[0];
    const std::string& name = job.arguments[1];
    const std::string& out = job.arguments[2];
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::Dat, path, FileKind::Project);
        !refusal.empty())
        return Failure(refusal);
    Project project;
    if (!LoadProjectInput(path, project)) return 1;
    const ProjectScreen* screen = FindNamed(project.screens, name);
    if (!screen) return NoScreen(path, name);
    // A copy of the project's set gets the screen's cells, so the output joins the shared
    // characters with this one screen and the loaded project stays unchanged.
    GraphicsSet set = project.set;
    SetNameTable(set, screen->cells);
    return WriteCommandOutput(out, FileKind::Dat, job.force, DatFileBytes(set));
}

// Only a count of 1 goes without the "s": "0 frames", "1 frame", "2 frames". It suits only words
// whose plural is formed that way.
std::string Plural(std::size_t count, const std::string& word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Gathers the whole listing before printing, so a project that fails to load prints no part of it.
// The lines for metatiles and characters appear even when their counts are 0.
int RunList(const ProjectJob& job) {
    Project project;
    if (!LoadProjectInput(job.arguments[0], project)) return 1;
    std::string text;
    for (const ProjectScreen& screen : project.screens) text += "screen " + screen.name + "\n";
    for (const TileMap& map : project.maps)
        text += "map " + map.name + " " + std::to_string(map.width) + "x" + std::to_string(map.height) + "\n";
    for (const SpriteObject& object : project.objects)
        text += "object " + object.name + " " + Plural(object.frames.size(), "frame") + "\n";
    for (const Bitmap& bitmap : project.bitmaps) text += "bitmap " + bitmap.name + "\n";
    const MetatileSet& metatiles = project.metatiles;
    text += "metatiles " + std::to_string(metatiles.tiles.size()) + " " + std::to_string(metatiles.width) + "x" +
            std::to_string(metatiles.height) + "\n";
    const std::array<bool, kCharacters> used = CharactersInUse(project);
    // One flag for each character code; the line gives how many are set.
    text += "characters " + std::to_string(std::count(used.begin(), used.end(), true)) + " used\n";
    return PrintOutput(text);
}

int RunMetatiles(const ProjectJob& job) {
    const std::string& path = job.arguments[0];
    const std::string& screenName = job.arguments[1];
    const std::string& mapName = job.arguments[2];
    if (const std::string reason = NameUsage("map", mapName); !reason.empty()) return UsageError(kCommand, reason);
    Project project;
    if (!LoadProjectInput(path, project)) return 1;
    const ProjectScreen* screen = FindNamed(project.screens, screenName);
    if (!screen) return NoScreen(path, screenName);
    // A copy, because the call below changes project, and screen points into that same project.
    const ScreenCells cells = screen->cells;
    const MetatilesFromScreenResult result = MetatilesFromScreen(project, cells, mapName);
    // Returning here leaves the project file as it was, since so far only the copy in memory can
    // have changed.
    if (!result.refusal.empty()) return Failure(path + ": " + result.refusal);
    // Saved before anything is printed, so the counts are reported only for a project that has
    // been written.
    if (const int code = ReplaceProject(path, project)) return code;
    // Relies on MetatilesFromScreen putting the new map last in project.maps.
    const TileMap& map = project.maps.back();
    return PrintOutput("map " + map.name + " " + std::to_string(map.width) + "x" + std::to_string(map.height) + ": " +
                       Plural(std::size_t(result.added), "metatile") + " added, " + std::to_string(result.reused) +
                       " reused\n");
}

}  // namespace

int RunProject(const std::vector<std::string>& args) {
    ProjectJob job;
    if (const int usage = ParseProject(args, job)) return usage;
    if (job.subcommand == "new") return RunNewProject(job);
    if (job.subcommand == "add-screen") return RunAddScreen(job);
    if (job.subcommand == "extract") return RunExtract(job);
    if (job.subcommand == "list") return RunList(job);
    // Only "metatiles" can be left here, as ParseProject turns down names that are not in the
    // table.
    return RunMetatiles(job);
}

}  // namespace tavik::cli
