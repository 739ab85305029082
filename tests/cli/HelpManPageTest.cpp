// The help of tavik-cli and of the editor against their man pages, read by a
// strict reader of the troff they are written in; the shape of the command
// list; usage errors that show the usage of their own command only.
#include <cctype>
#include <map>
#include <sstream>

#include "CliTestSupport.h"

using namespace tavik::test_support;
namespace fs = std::filesystem;

namespace {

// The commands the list must hold, in its order.
const std::vector<std::string> kCommands = {"new",       "render",    "print",  "export-c", "export-asm", "save-font",
                                            "load-font", "import",    "rom",    "project",  "help"};

// The words of text, one space apart.
std::string Words(const std::string& text) {
    std::istringstream in(text);
    std::string word, words;
    while (in >> word) words += (words.empty() ? "" : " ") + word;
    return words;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text of a man page, by section (.SH) and, within one, by subsection
// (.SS; "" for the text before the first). Reads only the requests, font
// changes and escapes the pages use; anything else fails the test, so that
// markup it does not know cannot hide words.
class ManPage {
public:
    explicit ManPage(const std::string& path) {
        const std::string source = Slurp(path);
        EXPECT_FALSE(source.empty()) << path;
        int number = 0;
        for (const std::string& line : Lines(source)) {
            ++number;
            where_ = path + ":" + std::to_string(number);
            read(line);
        }
    }

    // The words of a subsection, its title included; "" when there is none.
    std::string subsection(const std::string& section, const std::string& title) const {
        const auto found = sections_.find(section);
        if (found == sections_.end()) return "";
        for (const auto& [name, text] : found->second)
            if (name == title) return Words(name + " " + text);
        return "";
    }
    // The words of a section before its first subsection, title left out.
    std::string section(const std::string& name) const {
        const auto found = sections_.find(name);
        return found == sections_.end() ? "" : Words(found->second.front().second);
    }
    // The titles of a section's subsections, in order.
    std::vector<std::string> subsections(const std::string& name) const {
        std::vector<std::string> titles;
        const auto found = sections_.find(name);
        if (found != sections_.end())
            for (std::size_t i = 1; i < found->second.size(); ++i) titles.push_back(found->second[i].first);
        return titles;
    }

private:
    void read(const std::string& line) {
        if (line.rfind(".\\\"", 0) == 0) return;
        if (line.empty() || (line[0] != '.' && line[0] != '\'')) return add(text(line));
        std::istringstream in(line.substr(1));
        std::string request;
        in >> request;
        const std::vector<std::string> args = arguments(line.substr(line.find(request) + request.size()));
        if (request == "TH" || request == "PP" || request == "TP" || request == "RS" || request == "RE" ||
            request == "nf" || request == "fi" || request == "br" || request == "nh" || request == "ad" ||
            request == "PD")
            return;
        if (request == "SH" || request == "SS") {
            std::string title;
            for (const std::string& arg : args) title += (title.empty() ? "" : " ") + text(arg);
            title = Words(title);
            if (request == "SH") {
                section_ = title;
                sections_[section_].push_back({"", ""});
            } else {
                EXPECT_FALSE(section_.empty()) << where_;
                sections_[section_].push_back({title, ""});
            }
            return;
        }
        // One font for all the words, or fonts alternating between words
        // written together.
        const bool together = request == "BR" || request == "RB" || request == "IR" || request == "RI" ||
                              request == "BI" || request == "IB";
        if (request == "B" || request == "I" || together) {
            std::string joined;
            for (const std::string& arg : args) joined += (joined.empty() || together ? "" : " ") + text(arg);
            return add(joined);
        }
        ADD_FAILURE() << where_ << ": unknown request ." << request;
    }

    // The arguments of a request: split at spaces, "..." quoting a space.
    std::vector<std::string> arguments(const std::string& rest) const {
        std::vector<std::string> args;
        std::size_t i = 0;
        while (i < rest.size()) {
            if (rest[i] == ' ') {
                ++i;
                continue;
            }
            std::string arg;
            if (rest[i] == '"') {
                const std::size_t end = rest.find('"', i + 1);
                EXPECT_NE(end, std::string::npos) << where_ << ": unclosed quote";
                arg = rest.substr(i + 1, end - i - 1);
                i = end == std::string::npos ? rest.size() : end + 1;
            } else {
                const std::size_t end = std::min(rest.find(' ', i), rest.size());
                arg = rest.substr(i, end - i);
                i = end;
            }
            args.push_back(arg);
        }
        return args;
    }

    // Text with its escapes resolved and its font changes removed.
    std::string text(const std::string& source) const {
        static const std::map<std::string, std::string> kEscapes = {
            {"fB", ""}, {"fI", ""}, {"fR", ""}, {"fP", ""}, {"-", "-"},   {"e", "\\"},   {"&", ""},
            {"~", " "}, {"(aq", "'"}, {"(lq", "\""}, {"(rq", "\""},
        };
        std::string out;
        for (std::size_t i = 0; i < source.size(); ++i) {
            if (source[i] != '\\') {
                out += source[i];
                continue;
            }
            bool known = false;
            for (const auto& [escape, replacement] : kEscapes) {
                if (source.compare(i + 1, escape.size(), escape) == 0) {
                    out += replacement;
                    i += escape.size();
                    known = true;
                    break;
                }
            }
            if (!known) ADD_FAILURE() << where_ << ": unknown escape in " << source.substr(i);
        }
        return out;
    }

    void add(const std::string& words) {
        if (section_.empty()) {
            EXPECT_TRUE(Words(words).empty()) << where_ << ": text before the first section";
            return;
        }
        std::string& body = sections_[section_].back().second;
        body += " " + words;
    }

    std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections_;
    std::string section_;
    std::string where_;
};

const ManPage& CliManPage() {
    static const ManPage page(TAVIK_MAN_DIR "/tavik-cli.1");
    return page;
}

// The subsection of COMMANDS whose title is "NAME - summary".
std::string CommandSection(const std::string& name) {
    for (const std::string& title : CliManPage().subsections("COMMANDS"))
        if (title.rfind(name + " - ", 0) == 0) return CliManPage().subsection("COMMANDS", title);
    return "";
}

std::string CommandSummary(const std::string& name) {
    for (const std::string& title : CliManPage().subsections("COMMANDS"))
        if (title.rfind(name + " - ", 0) == 0) return title.substr(name.size() + 3);
    return "";
}

class HelpManPage : public CliFolderTest {};

// Catches a help text changed without its man page (or the reverse), a
// command whose --help differs from help CMD, and help on the wrong stream.
TEST_F(HelpManPage, EachCommandsHelpIsItsManSection) {
    std::vector<std::string> titles = CliManPage().subsections("COMMANDS");
    ASSERT_EQ(titles.size(), kCommands.size());
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        const std::string& name = kCommands[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(titles[i].rfind(name + " - ", 0), 0u) << titles[i];
        const CliResult help = run({"help", name});
        EXPECT_EQ(help.code, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(Words(help.out), CommandSection(name));
        for (const auto& line : Lines(help.out)) EXPECT_LE(line.size(), 80u) << line;
        for (const char* option : {"--help", "-h"}) {
            const CliResult asked = run({name, option});
            EXPECT_EQ(asked.code, 0) << option;
            EXPECT_EQ(asked.err, "") << option;
            EXPECT_EQ(asked.out, help.out) << option;
        }
        EXPECT_NE(help.out.find("\nUsage: tavik-cli " + name), std::string::npos);
        EXPECT_NE(help.out.find("\n  tavik-cli " + name), std::string::npos) << "no example";
    }
}

// Catches a list that grows past a screen, a command missing from it or
// wrapped onto two lines, a summary other than its man page's, and a list
// that does not say where a command's help is.
TEST_F(HelpManPage, TheListHoldsOneLinePerCommand) {
    const CliResult list = run({"--help"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(run({"-h"}).out, list.out);
    EXPECT_EQ(run({"help"}).out, list.out);
    const std::vector<std::string> lines = Lines(list.out);
    EXPECT_LE(lines.size(), 24u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;

    const auto start = std::find(lines.begin(), lines.end(), "Commands:");
    ASSERT_NE(start, lines.end());
    const auto end = std::find(start, lines.end(), "");
    ASSERT_EQ(std::size_t(end - start - 1), kCommands.size()) << "one line per command";
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        SCOPED_TRACE(kCommands[i]);
        EXPECT_EQ(Words(start[i + 1]), kCommands[i] + " " + CommandSummary(kCommands[i]));
    }
    EXPECT_NE(Words(list.out).find("\"tavik-cli help COMMAND\" or \"tavik-cli COMMAND --help\""), std::string::npos);

    // The options of the list are the OPTIONS of the man page.
    const auto options = std::find(lines.begin(), lines.end(), "Options:");
    ASSERT_NE(options, lines.end());
    std::string optionWords;
    for (auto line = options + 1; line != lines.end() && !line->empty(); ++line) optionWords += " " + *line;
    EXPECT_EQ(Words(optionWords), CliManPage().section("OPTIONS"));
}

// Catches the editor's help and its man page drifting apart.
TEST_F(HelpManPage, TheEditorsHelpIsItsManPage) {
    const CliResult help = RunCli(dir_, {"--help"}, "", TAVIK_EDITOR);
    ASSERT_EQ(help.code, 0) << help.err;
    const std::vector<std::string> lines = Lines(help.out);
    const auto options = std::find(lines.begin(), lines.end(), "Options:");
    ASSERT_NE(options, lines.end());
    std::string optionWords;
    for (auto line = options + 1; line != lines.end() && !line->empty(); ++line) optionWords += " " + *line;
    const ManPage page(TAVIK_MAN_DIR "/tavik.1");
    EXPECT_EQ(Words(optionWords), page.section("OPTIONS"));
    // The paragraph under the usage line opens the DESCRIPTION.
    ASSERT_GE(lines.size(), 4u);
    const std::string opening = Words(lines[2] + " " + lines[3]);
    EXPECT_EQ(page.section("DESCRIPTION").substr(0, opening.size()), opening);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

// Catches tavik-cli-qt, started by hand, answering help otherwise than
// tavik-cli, or not at all.
TEST_F(HelpManPage, TheQtHalfAnswersHelpAlike) {
    const std::string qtHalf = TAVIK_CLI_QT;
    const std::vector<std::vector<std::string>> cases = {
        {"--help"}, {"help", "render"}, {"render", "--help"}, {"import", "in.png", "-h"}, {"help", "nosuch"}, {"print"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        const CliResult cli = run(args), qt = RunCli(dir_, args, "", qtHalf);
        EXPECT_EQ(qt.code, cli.code);
        EXPECT_EQ(qt.out, cli.out);
        EXPECT_EQ(qt.err, cli.err);
    }
}

// --help counts among a command's options only: catches help taken from the
// value of an option or from a file name after "--".
TEST_F(HelpManPage, HelpIsAnOptionNotAValue) {
    const std::string help = run({"help", "save-font"}).out;
    EXPECT_EQ(run({"save-font", "in.dat", "--name", "X", "--help", "out.fcv"}).out, help);
    EXPECT_EQ(run({"render", "--view", "patterns", "-h"}).out, run({"help", "render"}).out);

    const CliResult named = run({"save-font", "missing.dat", "out.fcv", "--name", "--help"});
    EXPECT_EQ(named.code, 1) << named.err;
    EXPECT_EQ(named.out, "");
    const CliResult afterEnd = run({"new", "--", "--help"});
    EXPECT_EQ(afterEnd.code, 0) << afterEnd.err;
    EXPECT_EQ(afterEnd.out, "");
    EXPECT_TRUE(fs::exists(file("--help")));
}

// A usage error: exactly one line saying what is wrong, then the usage of
// the command at fault and where its help is (never the whole list), exit 2.
// Catches the list printed again, a second reason line, another command's
// usage, and the wrong stream or exit code.
TEST_F(HelpManPage, AUsageErrorShowsItsCommandsUsage) {
    const std::string top = "Usage: tavik-cli COMMAND [ARGS]\nTry 'tavik-cli --help' for the list of commands.\n";
    const struct {
        std::vector<std::string> args;
        std::string reason;
        std::string command;  // "" outside any command
    } cases[] = {
        {{"export-c", "in.dat", "out.c", "--rle", "--zx0"}, "export-c: --rle and --zx0 exclude each other", "export-c"},
        {{"export-asm", "in.dat", "out.s", "--prefix", "1A"},
         "export-asm: bad prefix '1A' (letters, digits and _, not first a digit)", "export-asm"},
        {{"render", "in.dat"}, "render: missing output file", "render"},
        {{"import", "in.png", "out.dat", "--dither", "lots"}, "import: unknown dither 'lots'", "import"},
        {{"load-font", "in.dat"}, "load-font: missing font and output file", "load-font"},
        {{"rom", "in.dat", "out.rom"}, "rom: missing --machine coleco|msx", "rom"},
        {{"new", "--bogus", "out.dat"}, "new: unknown option '--bogus'", "new"},
        {{"help", "nosuch"}, "help: unknown command 'nosuch'", "help"},
        {{"help", "new", "render"}, "help: too many arguments", "help"},
        {{}, "missing command", ""},
        {{"frobnicate"}, "unknown command 'frobnicate'", ""},
        {{"--version", "extra"}, "too many arguments", ""},
        {{"--help", "render"}, "too many arguments", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::string usage = top;
        if (!c.command.empty()) {
            // The usage lines of the command's own help.
            const std::string help = run({"help", c.command}).out;
            const std::size_t from = help.find("\nUsage: ") + 1;
            usage = help.substr(from, help.find("\n\n", from) + 1 - from) + "Try 'tavik-cli help " + c.command +
                    "' for more.\n";
        }
        const CliResult result = run(c.args);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "tavik-cli: " + c.reason + "\n" + usage);
    }
    EXPECT_EQ(listing(), std::vector<std::string>{});
}

}  // namespace

namespace {

// The columns where the meanings of a list of terms start, one entry a line:
// after the gap of two or more spaces that ends a term, or the indent of a
// line that goes on with a meaning. A term with no gap stands alone, its
// meaning on the lines after it (-1 then marks a term with no meaning).
std::vector<int> MeaningColumns(const std::vector<std::string>& block) {
    std::vector<int> columns;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const std::string& line = block[i];
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent != 2) {
            columns.push_back(int(indent));
            continue;
        }
        const std::size_t gap = line.find("  ", 2);
        if (gap != std::string::npos) {
            columns.push_back(int(line.find_first_not_of(' ', gap)));
        } else if (i + 1 == block.size() || block[i + 1].find_first_not_of(' ') <= 2) {
            columns.push_back(-1);
        }
    }
    return columns;
}

}  // namespace

// Catches the meanings of a list starting in different columns: a term too
// long for the column that pushes its meaning along, or the lines a meaning
// goes on to indented otherwise than its first. Every list of every
// command's help, import's long --dither first, and the list of commands.
TEST_F(HelpManPage, TheMeaningsOfAListStartInOneColumn) {
    std::vector<std::vector<std::string>> helps{{"--help"}};
    for (const std::string& name : kCommands) helps.push_back({"help", name});
    for (const auto& args : helps) {
        SCOPED_TRACE(args.back());
        const std::vector<std::string> lines = Lines(run(args).out);
        int lists = 0, longTerms = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& title = lines[i];
            if (title.empty() || title.back() != ':' || title[0] == ' ' || title.rfind("Example", 0) == 0) continue;
            std::vector<std::string> block;
            for (std::size_t j = i + 1; j < lines.size() && !lines[j].empty(); ++j) block.push_back(lines[j]);
            SCOPED_TRACE(title);
            ASSERT_FALSE(block.empty());
            ++lists;
            const std::vector<int> columns = MeaningColumns(block);
            ASSERT_FALSE(columns.empty());
            for (std::size_t k = 0; k < columns.size(); ++k)
                EXPECT_EQ(columns[k], columns[0]) << "line " << k + 1 << " of the list:\n" << block[k];
            EXPECT_GT(columns[0], 4);
            for (const std::string& line : block)
                if (line.find("  ", 2) == std::string::npos && line.find_first_not_of(' ') == 2) ++longTerms;
        }
        if (args.back() == "import") {
            EXPECT_GE(lists, 1);
            EXPECT_GE(longTerms, 1) << "no term long enough to stand alone: the case went untried";
        }
    }
}
