// import IMAGE OUT.dat [--dither none|ordered|diffusion] [--chars FIRST-LAST]
// [--base IN.dat] [--fit] [--report] [--force]: a picture (PNG, JPEG, BMP,
// GIF or any format the installed Qt reads) as characters, row colours and a
// screen. With --screen NAME, OUT is a project file and the picture its
// screen NAME over the project's characters.
#include <cstdio>

#include <QCoreApplication>

#include "CliSupport.h"
#include "Commands.h"
#include "files/DatFile.h"
#include "files/PathRules.h"
#include "files/ProjectFile.h"
#include "model/GraphicsSet.h"
#include "picture/PictureImport.h"
#include "project/ProjectOps.h"
#include "view/PictureFile.h"

namespace tavik::cli {
namespace {

// What the arguments ask for, filled by ParseImport and only read afterwards. Once parsing has
// succeeded, files holds exactly two names: the picture, then the output.
struct ImportJob {
    std::vector<std::string> files;
    picture::ImportOptions options;
    // Empty stands for no --base; the import then starts from a new graphics set.
    std::string base;
    std::optional<std::string> screen;  // into a project, as this screen
    bool report = false;
    bool force = false;
};

// Returns 0 when the job is complete, else the exit code for the caller to pass on. Rules that
// involve several options wait until the loop is over, because the options may come in any order.
int ParseImport(const std::vector<std::string>& args, ImportJob& job) {
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) {
            job.files.push_back(arg->text);
        } else if (arg->text == "--dither") {
            const auto kind = reader.value();
            if (!kind) return UsageError("import", "--dither needs none, ordered or diffusion");
            if (*kind == "none") job.options.dither = picture::Dither::None;
            else if (*kind == "ordered") job.options.dither = picture::Dither::Ordered;
            else if (*kind == "diffusion") job.options.dither = picture::Dither::Diffusion;
            else return UsageError("import", "unknown dither '" + *kind + "'");
        } else if (arg->text == "--chars") {
            const auto range = reader.value();
            if (!range) return UsageError("import", "--chars needs FIRST-LAST");
            const std::size_t dash = range->find('-');
            // Without a dash both numbers stay empty, so the one test below refuses "65" along
            // with bad numbers and reversed ranges. "65-65" passes, and "32-127" is stored as 32
            // and 127.
            const auto first = dash == std::string::npos ? std::nullopt : ParseNumber(range->substr(0, dash), 0, 255);
            const auto last = dash == std::string::npos ? std::nullopt : ParseNumber(range->substr(dash + 1), 0, 255);
            if (!first || !last || *first > *last) return UsageError("import", "bad character range '" + *range + "' (FIRST-LAST within 0-255)");
            job.options.firstCharacter = *first;
            job.options.lastCharacter = *last;
        } else if (arg->text == "--base") {
            const auto base = reader.value();
            if (!base) return UsageError("import", "--base needs a graphics file");
            job.base = *base;
        } else if (arg->text == "--screen") {
            const auto name = reader.value();
            if (!name) return UsageError("import", "--screen needs a screen name");
            // No project has been read yet, so the reason is worded against an empty one.
            // ImportIntoProject asks again with the real project, where names already in use
            // count.
            if (!IsProjectName(*name)) return UsageError("import", NameRefusal(Project(), *name));
            job.screen = *name;
        } else if (arg->text == "--fit") {
            job.options.fit = true;
        } else if (arg->text == "--report") {
            job.report = true;
        } else if (arg->text == "--force") {
            job.force = true;
        } else {
            return UsageError("import", "unknown option '" + arg->text + "'");
        }
    }
    if (job.files.size() < 2)
        return UsageError("import", "missing " + std::string(job.files.empty() ? "picture and output file" : "output file"));
    if (job.files.size() > 2) return UsageError("import", "too many arguments");
    // --screen decides between the two kinds of output. Without it a name ending in .tavik, in
    // capitals or not, is refused here; otherwise the import would go on to write a graphics file
    // under a project's name.
    if (job.screen) {
        if (!job.base.empty()) return UsageError("import", "--base is for a graphics file; a project has its characters");
        if (job.force) return UsageError("import", "--force is for a graphics file; a project file is read and replaced");
        if (job.files[1] == "-") return UsageError("import", "a project file is read and written: not \"-\"");
    } else if (EndsWithIgnoringCase(job.files[1], ".tavik")) {
        return UsageError("import", "a project file (.tavik) needs --screen NAME");
    }
    return 0;
}

// Reads the picture; on failure prints why and returns false.
bool ReadImage(const std::string& path, picture::RgbaImage& image) {
    std::string error;
    // PNG is built into Qt Gui: with no plugin folders, Qt does not first read
    // the metadata of every image plugin installed. The other formats (JPEG,
    // GIF, ...) come from those plugins.
    if (HasPngSignature(path)) QCoreApplication::setLibraryPaths({});
    if (!ReadPicture(path, image, &error)) {
        Failure(error);
        return false;
    }
    return true;
}

// Serves both kinds of import. The hint is added only when size was the reason, since --fit would
// not help with another refusal.
std::string Refusal(const picture::ImportReport& report) {
    return report.refusal + (report.tooLarge ? "; --fit scales it down" : "");
}

// Prints only with --report, and to standard error, so the figures never mix with data on standard
// output. Both callers run it before writing, so the figures appear even when the write then
// fails.
void PrintReport(const ImportJob& job, const picture::ImportReport& report) {
    if (job.report)
        std::fprintf(stderr, "tavik-cli: mean error %.3f, floor %.3f (CIEDE2000 per pixel)\n", report.meanError,
                     report.floorError);
}

// The picture as screen NAME of the project file OUT, which is read first
// when it exists and else made: a new project whose only screen is NAME.
int ImportIntoProject(const ImportJob& job) {
    const std::string& in = job.files[0];
    const std::string& out = job.files[1];
    // Starts as a new project whose first screen already bears the wanted name. This is what gets
    // used when OUT is missing; when OUT exists, the project read from it takes over.
    Project project = ProjectOfSet(NewGraphicsSet());
    project.screens.front().name = *job.screen;
    const PathKind existing = KindOfPath(out);
    // A path that could not be examined must stop here and not pass for a missing file, or an
    // existing project might be taken for a new one.
    if (!existing.error.empty()) return Failure(out + ": " + existing.error);
    const bool created = existing.node == FileNode::Missing;
    if (!created) {
        const ProjectLoad load = ReadProjectFile(out, project);
        if (!load.loaded) return Failure(load.refusal);
    }
    // Also true for a new project, because its first screen was given this name above.
    const bool replacing = FindNamed(project.screens, *job.screen) != nullptr;
    // The refusal counts only when no screen has the name yet. Importing to "title" a second time
    // is thus a replacement and not a name clash.
    if (const std::string refusal = NameRefusal(project, *job.screen); !replacing && !refusal.empty())
        return Failure(out + ": " + refusal);
    picture::RgbaImage image;
    if (!ReadImage(in, image)) return 1;
    // Changes the project in memory only, so a refused picture leaves the project file as it was.
    const picture::ProjectImportReport report = picture::ImportPictureIntoProject(image, job.options, project, *job.screen);
    if (!report.imported) return Failure(Refusal(report));
    // In a new project the screen exists before the import, so the report may call it replaced;
    // testing created as well makes the message say "added".
    std::fprintf(stderr, "tavik-cli: screen %s %s: %d distinct cells, %d merged; characters: %d reused, %d added\n",
                 job.screen->c_str(), report.replaced && !created ? "replaced" : "added", report.distinctCells,
                 report.mergedCells, report.reusedCharacters, report.addedCharacters);
    PrintReport(job, report);
    std::string error;
    // The last step, and it writes the whole project, with the parts the import did not touch.
    if (!WriteProjectFile(out, project, &error)) return Failure(error);
    return 0;
}

}  // namespace

// Parses, then takes one of two ways: with --screen the project import does everything, else a
// graphics set is prepared, changed by the import and written as a graphics file.
int RunImport(const std::vector<std::string>& args) {
    ImportJob job;
    if (const int usage = ParseImport(args, job)) return usage;
    if (job.screen) return ImportIntoProject(job);
    const std::string& in = job.files[0];
    const std::string& out = job.files[1];
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::Dat, in, FileKind::Png); !refusal.empty())
        return Failure(refusal);

    GraphicsSet set;
    // The set must be ready before the import, which works on it in place: a new one, or the
    // --base file. The base is loaded before the picture, so a bad base ends the command first.
    if (job.base.empty())
        set = NewGraphicsSet();
    else if (!LoadInput(job.base, set))
        return 1;
    picture::RgbaImage image;
    if (!ReadImage(in, image)) return 1;
    const picture::ImportReport report = picture::ImportPicture(image, job.options, set);
    if (!report.imported) return Failure(Refusal(report));
    // Printed before the write, so these counts do not mean that the file was written; the exit
    // code tells that.
    std::fprintf(stderr, "tavik-cli: %d distinct cells, %d merged\n", report.distinctCells, report.mergedCells);
    PrintReport(job, report);
    return WriteCommandOutput(out, FileKind::Dat, job.force, DatFileBytes(set));
}

}  // namespace tavik::cli
