/*
 * Keeps the help of every tavik-cli command in one table, lays it out as text, and answers
 * arguments that ask for help. Words cuts a text into pieces and Fill packs them into lines;
 * Synopsis and Terms build the usage and the aligned lists from these, and the public text
 * functions join the results. AnswerHelpRequest takes the raw arguments: it prints and gives an
 * exit code when they ask for help, and gives nothing when they are left to its caller. The table
 * is also read as data, since its option terms tell which options take a value. It is constant, so
 * no state passes between calls.
 */
#include "CommandHelp.h"

#include <algorithm>

#include "CliSupport.h"

namespace tavik::cli {
namespace {

// Widths are taken from std::string::size, so a byte counts as a column, which holds as long as
// the help texts are ASCII. A line may be exactly 80 long; the break comes when a word would bring
// it to 81.
constexpr std::size_t kWidth = 80;
// The column of the meanings in a list of terms, at most.
constexpr std::size_t kMaxTermColumn = 24;

// An entry gives, in order, the name, summary, synopsis, description paragraphs, options, further
// lists and examples; the order of the entries is the order of the command list. Code depends on
// some of the wording. The synopsis must begin with the name, because Synopsis reckons its indent
// from that. An option that takes a value must be written with a space before the value, as in
// "--scale K": written as "--scale" alone, TakesValue would say no and AsksForHelp would look at
// the value as if it were an option.
const std::vector<CommandHelp> kCommandHelp = {
    {
        "new",
        "write the graphics file of a new document",
        "new [--force] OUT.dat",
        {
            "Write the graphics file of a new document, the tables the editor starts with, to OUT.dat, or to "
            "standard output when OUT.dat is \"-\". Anything already under that name is replaced only with "
            "--force.",
        },
        {
            {"--force", "replace an existing OUT.dat, whatever it holds"},
        },
        {},
        {"tavik-cli new art.dat"},
    },
    {
        "render",
        "draw a view of a graphics file as an image (PNG, BMP, PPM, JPEG)",
        "render IN.dat OUT.png [--view VIEW] [--scale K] [--force]",
        {
            "Draw a view of the graphics file IN.dat and write it to OUT.png as an image. Its format follows "
            "the extension of OUT, in any case: .png, .bmp, .ppm, .jpg or .jpeg (JPEG at its best quality). A "
            "name without an extension gets PNG, and so do standard output (OUT \"-\"), a FIFO and a device; "
            "any other extension is refused.",
            "An existing OUT is replaced only when it is empty or holds an image of the format of OUT that "
            "render wrote, told by its mark: \"TAVIK\" and the version in a PNG's Software text, a JPEG comment "
            "or a PPM comment line. A BMP image has no place for the mark, so an existing one is replaced only "
            "with --force; --force replaces any file. OUT may not be IN.dat itself, not even with --force.",
            "IN.dat may also be a project file (.tavik): its views show the project's characters and sprites, "
            "the screen view its first screen, or the screen NAME given after screen (a word there is NAME "
            "when IN.dat and OUT.png are given besides it), and the map view a whole map.",
        },
        {
            {"--view VIEW", "the view to draw (see Views; default screen)"},
            {"--scale K", "enlarge the image K times (1-16) without smoothing"},
            {"--force", "replace OUT whatever it holds"},
        },
        {
            {"Views:",
             {
                 {"screen", "the 32 x 24 screen, 256 x 192 pixels"},
                 {"patterns", "the pattern table, 512 x 128 pixels"},
                 {"character N", "character N (0-255) at zoom 10, 80 x 80 pixels"},
                 {"sprite N", "sprite N (0-63) at zoom 8, 128 x 128 pixels"},
                 {"screen NAME", "a project's screen NAME, 256 x 192 pixels"},
                 {"map NAME",
                  "a project's map NAME whole, MW x W x 8 by MH x H x 8 pixels for MW x MH map cells of W x H "
                  "characters; refused when the image, scaled, would pass 16384 pixels a side"},
             }},
        },
        {"tavik-cli render art.dat screen.png --scale 2",
         "tavik-cli render art.dat sprite3.bmp --view sprite 3",
         "tavik-cli render game.tavik world.png --view map world"},
    },
    {
        "print",
        "write the pattern-table print sheet as a PDF document",
        "print IN.dat OUT.pdf [--paper letter|a4|b5] [--force]",
        {
            "Write the print sheet of the pattern table of IN.dat, four pages, as a PDF document to OUT.pdf, or "
            "to standard output when OUT.pdf is \"-\". It is drawn by the editor's own painter; no display is "
            "needed.",
            "An existing OUT.pdf is replaced only when it is empty or holds a PDF document whose Creator is "
            "\"TAVIK\" and a version, as print and the editor's Print write it; --force replaces any file. "
            "OUT.pdf may not be IN.dat itself, not even with --force.",
        },
        {
            {"--paper letter|a4|b5", "the paper size (default letter)"},
            {"--force", "replace OUT.pdf whatever it holds"},
        },
        {},
        {"tavik-cli print art.dat sheet.pdf --paper a4"},
    },
    {
        "export-c",
        "write the tables as C source",
        "export-c IN.dat|P.tavik OUT.c [--rle | --zx0] [--lines START-END] [--screen NAME]... [--map NAME]... "
        "[--const] [--prefix P] [--header OUT.h] [--force]",
        {
            "Write the tables of IN.dat (the screen, the pattern and colour tables, the patterns of the used "
            "sprites and a starting sprite attribute table) as C source to OUT.c, or to standard output when "
            "OUT.c is \"-\". Without options the file is the one the editor's Export to C writes.",
            "A project file P.tavik (a name that ends in .tavik, or a text that begins with \"{\" after blank "
            "space) gives the same tables of its characters and sprites, without NAME; then for every screen, or "
            "those named with --screen in that order, SCREEN_NAME, its 768 characters; METATILE_WIDTH, "
            "METATILE_HEIGHT, METATILE_COUNT and METATILES, every metatile's characters row by row; and for "
            "every map, or those named with --map, MAP_NAME_WIDTH, MAP_NAME_HEIGHT and MAP_NAME, its metatiles "
            "row by row. NAME is the name in upper case; the numbers are defines, in the header too. A name the "
            "project does not hold, a name given twice, or names whose symbols would be the same are refused, "
            "and nothing is written.",
            "With --const, --prefix or --header (the forms a game build takes) every array and size name is "
            "written whatever the input holds: with no sprite used, SPATTERN holds sprite 0 and SPRITESINIT the "
            "one entry 208, 0, 0, colour, which ends the chip's sprite list, so that no sprite shows.",
            "An existing OUT.c or OUT.h is replaced only when it is empty or holds an earlier export-c output; "
            "--force replaces any file. Neither file is written when OUT.h may not be. No output may be the "
            "input itself, not even with --force.",
        },
        {
            {"--rle",
             "write each table as one run-length stream: NAMERLE, PATTERNRLE, COLORRLE and SPATTERNRLE (the "
             "sprite patterns up to the last used sprite; none without a used sprite in the editor's form); of "
             "a project, each array (SCREEN_TITLERLE, ...)"},
            {"--zx0", "write the same arrays as ZX0 streams (NAMEZX0, ...); excludes --rle"},
            {"--lines START-END",
             "with --rle or --zx0, the encoded screen holds the lines START to END only (0 <= START <= END <= "
             "23); without them the whole screen is written, with a warning; not with a project"},
            {"--screen NAME", "of a project, write screen NAME; given again, the screens in that order (default every "
                              "screen)"},
            {"--map NAME", "of a project, write map NAME; given again, the maps in that order (default every map)"},
            {"--const", "declare every array const, so that the compiler leaves the arrays in ROM"},
            {"--prefix P",
             "put P before every array and size name; P is letters, digits and _, not first a digit"},
            {"--header OUT.h",
             "also write OUT.h, a header with an extern declaration and a NAME_SIZE define for each array (the "
             "C file does not include it); OUT.h must be a file, neither \"-\" nor OUT.c"},
            {"--force", "replace OUT.c and OUT.h whatever they hold"},
        },
        {},
        {"tavik-cli export-c art.dat art.c --zx0 --const --header art.h",
         "tavik-cli export-c title.dat title.c --rle --prefix TITLE_",
         "tavik-cli export-c game.tavik game.c --zx0 --map world"},
    },
    {
        "export-asm",
        "write the tables as assembler source",
        "export-asm IN.dat|P.tavik OUT.asm [--rle | --zx0] [--screen NAME]... [--map NAME]... "
        "[--syntax sdas|pasmo|z80asm] [--prefix P] [--force]",
        {
            "Write the tables of IN.dat as assembler source to OUT.asm, or to standard output when OUT.asm is "
            "\"-\". Without options the file is the one the editor's Export to ASM writes (.byte $20 lines, "
            ".end at the end).",
            "A project file P.tavik (told as by export-c) gives the tables and arrays that export-c writes of "
            "it, by the same rules, as labels, and its numbers as equates (NAME = 3; sdas _NAME == 3, pasmo "
            "NAME EQU 3, z80asm NAME: equ 3).",
            "With --syntax or --prefix (the forms a game build takes) SPATTERN and SATTRIB are written whatever "
            "the input holds: with no sprite used, SPATTERN holds sprite 0.",
            "An existing OUT.asm is replaced only when it is empty or holds an earlier export-asm output; "
            "--force replaces any file. OUT.asm may not be the input itself, not even with --force.",
        },
        {
            {"--rle",
             "write each table as one run-length stream under NAMERLE:, PATTERNRLE:, COLORRLE: and SPATTERNRLE: "
             "(the sprite patterns up to the last used sprite); of a project, each array (SCREEN_TITLERLE:, ...)"},
            {"--zx0", "write the same tables as ZX0 streams (NAMEZX0:, ...); excludes --rle"},
            {"--screen NAME", "of a project, write screen NAME; given again, the screens in that order (default every "
                              "screen)"},
            {"--map NAME", "of a project, write map NAME; given again, the maps in that order (default every map)"},
            {"--syntax sdas|pasmo|z80asm",
             "write for that assembler: sdas (sdasz80 of sdcc: .area _CODE, global labels _NAME::, .db "
             "0x20,...), pasmo (PUBLIC NAME, NAME:, DB $20,...) or z80asm (NAME:, db $20,...)"},
            {"--prefix P", "put P before every label; P is letters, digits and _, not first a digit"},
            {"--force", "replace OUT.asm whatever it holds"},
        },
        {},
        {"tavik-cli export-asm art.dat art.s --rle --syntax sdas",
         "tavik-cli export-asm title.dat title.asm --zx0 --prefix TITLE_",
         "tavik-cli export-asm game.tavik game.s --screen title"},
    },
    {
        "save-font",
        "write the pattern table as a font file (.fcv)",
        "save-font IN.dat OUT.fcv [--name NAME] [--force]",
        {
            "Write the pattern table of IN.dat as a font file to OUT.fcv, or to standard output when OUT.fcv is "
            "\"-\", as the editor's Save Pattern As Font does: the name, then the characters whose eight rows "
            "are not all 0.",
            "An existing OUT.fcv is replaced only when it is empty or holds a font file; --force replaces any "
            "file. OUT.fcv may not be IN.dat itself, not even with --force.",
        },
        {
            {"--name NAME",
             "the name of the font (NONAME when not given or blank); it is written in ASCII, any other "
             "character as \"?\" with a warning, and may hold no control character"},
            {"--force", "replace OUT.fcv whatever it holds"},
        },
        {},
        {"tavik-cli save-font art.dat title.fcv --name TITLE"},
    },
    {
        "load-font",
        "load a font file or a built-in font into the pattern table",
        "load-font IN.dat FONT OUT.dat [--force]",
        {
            "Load the font FONT into the pattern table of IN.dat, as the Fonts Set menu of the editor does, and "
            "write the graphics file to OUT.dat, or to standard output when OUT.dat is \"-\". FONT is a font "
            "file (.fcv) or builtin:1 to builtin:6, the Font #1 to Font #6 of the menu.",
            "OUT.dat may be IN.dat itself: IN.dat is read whole first and replaced only once the new file is "
            "complete. Any other existing OUT.dat is replaced only when it is empty or holds a graphics file; "
            "--force replaces any file. OUT.dat may not be the font file, not even with --force.",
        },
        {
            {"--force", "replace OUT.dat whatever it holds"},
        },
        {},
        {"tavik-cli load-font art.dat builtin:3 art.dat", "tavik-cli load-font art.dat title.fcv titled.dat"},
    },
    {
        "import",
        "turn a picture into characters, row colours and a screen",
        "import IMAGE OUT.dat|P.tavik [--screen NAME] [--dither none|ordered|diffusion] [--chars FIRST-LAST] "
        "[--base IN.dat] [--fit] [--report] [--force]",
        {
            "Turn the picture IMAGE into characters, row colours and the screen, as the editor's Import "
            "Image does, and write the graphics file to OUT.dat, or to standard output when OUT.dat is \"-\". "
            "IMAGE may be PNG, JPEG, BMP, GIF or any other format the installed Qt reads, told by its content "
            "whatever its name. A "
            "picture of up to 256 x 192 pixels goes to the top left of a black screen; a larger one is refused "
            "unless --fit. Pixels with alpha below 128 become colour 0, the others are matched to the 15 opaque "
            "colours (CIEDE2000); each 8-pixel row of each cell gets the colour pair of least error, identical "
            "cells share a character, and when more distinct cells remain than characters, those that lose "
            "least are merged. The numbers of distinct and merged cells go to standard error.",
            "The whole screen and the characters in the range of --chars are replaced (those left unused blank "
            "black); the other characters, the sprites and their colours are those of --base, or of a new "
            "document.",
            "An existing OUT.dat is replaced only when it is empty or holds a graphics file; --force replaces "
            "any file. OUT.dat may not be IMAGE itself, not even with --force.",
            "With --screen NAME the picture becomes the screen NAME of the project file P.tavik: the cells of "
            "that screen are replaced (its sprites kept), or a new screen is added after the others; a P.tavik "
            "that does not exist is made, a new project with that one screen. The screen shares the project's "
            "characters: a cell that a character already shows, pixel for pixel, uses it; new characters go "
            "into those of the range of --chars that no other screen, metatile or map uses; only when those "
            "run out are cells merged, onto new characters or onto those already there. No character that "
            "another screen, a metatile or a map uses changes. The numbers of distinct and merged cells and of "
            "characters reused and added go to standard error. P.tavik is read whole first and replaced only "
            "once the new file is complete; a file that is not a project is refused and left as it is. --base "
            "and --force are for a graphics file only.",
        },
        {
            {"--screen NAME",
             "import into the project file P.tavik as screen NAME (1 to 31 letters, digits and _, not beginning "
             "with a digit)"},
            {"--dither none|ordered|diffusion", "how the colours are dithered (default none)"},
            {"--chars FIRST-LAST", "the characters the picture may use, within 0-255 (default 0-255)"},
            {"--base IN.dat", "start from this graphics file instead of a new document"},
            {"--fit", "scale a picture larger than 256 x 192 down instead of refusing it"},
            {"--report",
             "also print the mean error per pixel and its floor, the best choice with no limit on characters, "
             "to standard error"},
            {"--force", "replace OUT.dat whatever it holds"},
        },
        {},
        {"tavik-cli import photo.png photo.dat --dither diffusion --report",
         "tavik-cli import logo.png art.dat --chars 128-255 --base art.dat",
         "tavik-cli import level2.png game.tavik --screen level2"},
    },
    {
        "rom",
        "write a cartridge image that shows the screen",
        "rom IN.dat|P.tavik OUT.rom --machine coleco|msx [--compress none|rle|zx0] [--sprites] "
        "[--screen NAME | --map NAME [--at X,Y]] [--force]",
        {
            "Write a cartridge image that shows the screen of IN.dat on a console or an emulator, as the "
            "editor's Build Cartridge does, to OUT.rom, or to standard output when OUT.rom is \"-\". The "
            "ColecoVision image starts with 55 AA, the MSX image (16 KB) with \"AB\".",
            "A project file P.tavik (as export-c tells one) shows its first screen, or the one named with "
            "--screen, over its characters and sprites; with --map, the 32 x 24 character window of map NAME "
            "whose top-left is map character X,Y, drawn on the console by the kit's tavik_map_draw (character 0 "
            "past the map's right or bottom edge). The map's cells and metatiles are stored plain whatever "
            "--compress says; a map that does not fit in the cartridge is refused with the sizes, as is a name "
            "the project does not hold or a position outside the map.",
            "An existing OUT.rom is replaced only when it is empty or holds a preview cartridge, marked by the "
            "text \"TAVIK preview cartridge\" and the version after its directory, as rom and Build Cartridge "
            "write it; --force replaces any file. OUT.rom may not be IN.dat itself, not even with --force.",
        },
        {
            {"--machine coleco|msx", "the machine the image is for (required)"},
            {"--compress none|rle|zx0", "how the tables are stored in the image (default none)"},
            {"--sprites",
             "show the used sprites, from sprite 0 to the last used one, in rows of four from the top left (at "
             "most 32; the rest are left out with a warning); without it no sprite shows"},
            {"--screen NAME", "of a project, show screen NAME (default the first screen)"},
            {"--map NAME", "of a project, show the window of map NAME instead of a screen"},
            {"--at X,Y", "with --map, the map character column and row of the window's top-left (default 0,0)"},
            {"--force", "replace OUT.rom whatever it holds"},
        },
        {},
        {"tavik-cli rom art.dat art.rom --machine coleco --sprites",
         "tavik-cli rom art.dat msx.rom --machine msx --compress zx0",
         "tavik-cli rom game.tavik m.rom --machine msx --map world --at 64,0"},
    },
    {
        "project",
        "make, grow, list and cut back project files (.tavik)",
        "project SUBCOMMAND ARGS [--from IN.dat] [--force]",
        {
            "Work on a project file (.tavik): one character set, its sprites, any number of screens over those "
            "characters, metatiles and maps. Each subcommand reads the project once and writes it with the "
            "editor's own writer; add-screen and metatiles replace P.tavik itself once the new file is "
            "complete.",
            "An existing OUT.tavik is replaced only when it is empty or holds a project file, and an existing "
            "OUT.dat only when it is empty or holds a graphics file; --force replaces any file. No output may "
            "be an input of another kind, not even with --force.",
            "list prints one line per item, in the project's order, its fields one space apart: \"screen NAME\" "
            "for each screen, \"map NAME WxH\" for each map (its size in map cells), \"object NAME N frames\" "
            "(\"1 frame\") for each object, \"bitmap NAME\" for each bitmap, then \"metatiles N WxH\" (their "
            "number and size in characters) and \"characters N used\" (the characters that a screen or a "
            "metatile shows).",
        },
        {
            {"--from IN.dat", "with new, the characters, sprites and screen of IN.dat (default: a new document); "
                              "with add-screen, the screen of IN.dat, whose characters are not taken (a warning "
                              "says when they differ from the project's)"},
            {"--force", "with new and extract, replace the output whatever it holds"},
        },
        {
            {"Subcommands:",
             {
                 {"new OUT.tavik", "write a project of one screen, screen0, to OUT.tavik, or to standard "
                                   "output when OUT.tavik is \"-\""},
                 {"add-screen P.tavik NAME", "add a screen NAME after the others, its cells from --from IN.dat "
                                             "or all character 32"},
                 {"extract P.tavik NAME OUT.dat", "write the graphics file of the project's characters and "
                                                  "sprites with screen NAME as its screen to OUT.dat, or to "
                                                  "standard output when OUT.dat is \"-\""},
                 {"list P.tavik", "print the screens, maps, objects and bitmaps, the metatiles and the number "
                                  "of characters used"},
                 {"metatiles P.tavik SCREEN MAP", "cut screen SCREEN into blocks of the metatile size, add "
                                                  "each block that is not a metatile yet, and add a map MAP of the screen's size made of "
                                                  "them; prints the map's size and how many metatiles were "
                                                  "added and reused"},
             }},
        },
        {"tavik-cli project new game.tavik --from title.dat", "tavik-cli project add-screen game.tavik level1 --from level1.dat",
         "tavik-cli project metatiles game.tavik level1 world", "tavik-cli project extract game.tavik level1 level1.dat"},
    },
    {
        "help",
        "show the list of commands, or the help of one command",
        "help [COMMAND]",
        {
            "Without COMMAND, show the list of commands. With it, show the help of that command: its usage, what "
            "it does, its options and an example. \"tavik-cli COMMAND --help\" (or -h) shows the same.",
        },
        {},
        {},
        {"tavik-cli help export-c"},
    },
};

// The words of text, split at spaces; with groups, a word runs on to the
// space after its last "]" (a synopsis item "[--rle | --zx0]" stays whole).
std::vector<std::string> Words(std::string_view text, bool groups) {
    // With groups, "[--screen NAME]... [--const]" gives two words, "[--screen NAME]..." and
    // "[--const]": the space inside the brackets is kept, and the dots join the first word because
    // only a space can end it. Without groups the same text gives three words, split at both
    // spaces.
    std::vector<std::string> words;
    std::string word;
    // How many brackets are open at the current character. It is a count and not a flag because
    // groups nest: in "[--screen NAME | --map NAME [--at X,Y]]" it goes 1, 2, 1, 0, so the whole
    // choice stays one word. A "[" that is never closed would hold the rest of a synopsis together
    // as a single word.
    int depth = 0;
    for (const char ch : text) {
        if (ch == ' ' && (!groups || depth == 0)) {
            // A leading space or a run of spaces finds word empty and adds nothing. Fill puts a
            // space before each further word, so an empty one would show up as a double space.
            if (!word.empty()) words.push_back(word);
            word.clear();
            continue;
        }
        if (ch == '[') ++depth;
        // A "]" without its "[" leaves the count at 0. Were it to go below, the test for depth 0
        // would fail at the next space and the following words of a synopsis would stick together.
        if (ch == ']' && depth > 0) --depth;
        word += ch;
    }
    // The last word has no space after it to push it, so it is added here; a text that is empty or
    // ends in a space has nothing left over.
    if (!word.empty()) words.push_back(word);
    return words;
}

// The words filled into lines of kWidth columns: the first after first, the
// others after indent spaces. A word longer than a line stands alone.
std::string Fill(const std::vector<std::string>& words, const std::string& first, std::size_t indent) {
    // text gathers the whole result, while line repeats only the current line, so that its size is
    // the column reached. Both start with first, so the lead counts towards the width of the first
    // line.
    std::string text = first, line = first;
    bool empty = true;  // nothing on this line after its lead
    for (const std::string& word : words) {
        // The 1 stands for the space before the word. With 61 columns filled, a word of 18 ends at
        // 80 and stays, while one of 19 would end at 81 and moves down. On a line that has only
        // its lead no break is made, since a new line would offer nothing better than a blank one
        // above it; a word that is too long simply runs past the width.
        if (!empty && line.size() + 1 + word.size() > kWidth) {
            text += "\n";
            // line starts again with the indent alone, so the width test for the next words counts
            // from the new line. The indent is separate from the length of first because a usage
            // continues further right than its lead ends.
            line = std::string(indent, ' ');
            text += line;
            empty = true;
        }
        // A space goes between words only, never after the lead. The lead must therefore bring its
        // own gap, as "Usage: tavik-cli " does with its last space and Terms does by padding.
        const std::string piece = (empty ? "" : " ") + word;
        line += piece;
        text += piece;
        empty = false;
    }
    // The newline is added even when there are no words, so every result is made of complete lines
    // and callers can join results without checking how they end.
    return text + "\n";
}

// The indent of continued lines is the lead of 17 characters, the name and one space, which for
// import is 17 + 6 + 1 = 24. There the first line reaches column 61 with "[--screen NAME]";
// "[--dither none|ordered|diffusion]" would take it to 95, so that group moves down and starts
// after 24 spaces, right below IMAGE.
std::string Synopsis(const CommandHelp& command) {
    const std::string first = "Usage: tavik-cli ";
    // Grouping keeps an option together with its value and its alternatives. Split at every space,
    // a line could end in "[--screen" and the next begin with "NAME]", which reads like a separate
    // argument.
    const std::vector<std::string> words = Words(command.synopsis, true);
    // Continued lines start below the command's first argument.
    return Fill(words, first, first.size() + command.name.size() + 1);
}

// Works in two passes: the first finds the column where all meanings start, the second writes each
// term and fills its meaning from that column on. Without terms the result is empty.
std::string Terms(const std::vector<HelpTerm>& terms) {
    std::size_t column = 0;
    // A term has two spaces before it and at least two after it. The options of new need 2 + 7 + 2
    // = 11 columns for "--force"; those of print need 2 + 20 + 2 = 24 for "--paper letter|a4|b5",
    // which is just within the limit.
    for (const HelpTerm& term : terms) column = std::max(column, 2 + term.term.size() + 2);
    // Without the limit one long term would push all the meanings of its list to the right:
    // "--syntax sdas|pasmo|z80asm" asks for 2 + 26 + 2 = 30. At 24, the meanings keep 56 columns.
    column = std::min(column, kMaxTermColumn);
    std::string text;
    for (const HelpTerm& term : terms) {
        std::string lead = "  " + std::string(term.term);
        // This can hold only when the limit has lowered the column, as otherwise the column leaves
        // room for the longest term. The lead of "--paper letter|a4|b5" is 22 long, and 22 + 2 is
        // not above 24, so its meaning stands beside it. The lead of "--syntax sdas|pasmo|z80asm"
        // is 28 long, so it gets a line of its own and its meaning begins on the next.
        if (lead.size() + 2 > column) {
            text += lead + "\n";
            lead.clear();
        }
        // Pads a short lead up to the column, or makes the whole indent after a lead that was
        // cleared. It never cuts a term off, because a lead without room for the gap has been
        // written and cleared just above.
        lead.resize(column, ' ');
        // The column serves as the indent too, so the further lines of a meaning start exactly
        // below its first one. Meanings are split at every space, brackets or not, since they are
        // prose.
        text += Fill(Words(term.meaning, false), lead, column);
    }
    return text;
}

}  // namespace

// Gives the table itself, not a copy, so references to its entries stay good while the program
// runs. The vector is filled during static initialization, so an initializer of a static object in
// another source file must not rely on finding it filled.
const std::vector<CommandHelp>& AllCommandHelp() { return kCommandHelp; }

// Matches the whole name with its case, so "Render" finds nothing. The result points into the
// constant table: the caller does not own it, and must test for null before using it, as an
// unknown name is an ordinary outcome.
const CommandHelp* FindCommandHelp(std::string_view name) {
    for (const CommandHelp& command : kCommandHelp)
        if (command.name == name) return &command;
    return nullptr;
}

// Lists the commands by handing Terms each name as a term and each summary as its meaning, in
// table order. A new entry in the table thus appears here without a change to this function.
std::string CommandListText() {
    std::vector<HelpTerm> commands;
    for (const CommandHelp& command : kCommandHelp) commands.push_back({command.name, command.summary});
    // The two lists are laid out by separate calls that each find their own column. They line up
    // because the longest term of each, "export-asm" and "-h, --help", has 10 characters, which
    // puts both meanings at 2 + 10 + 2 = 14. A longer command name would move the first list only.
    return "Usage: tavik-cli COMMAND [ARGS]\n"
           "Batch jobs on TAVIK graphics files for game builds.\n"
           "\n"
           "Commands:\n" +
           Terms(commands) +
           "\n"
           "Options:\n" +
           Terms({{"-h, --help", "show the list of commands"}, {"--version", "show the version"}}) + "\n" +
           Fill(Words("\"tavik-cli help COMMAND\" or \"tavik-cli COMMAND --help\" shows the help of a command: "
                      "its usage, options and examples. See also tavik-cli(1).",
                      false),
                "", 0);
}

// Each part after the usage brings the empty line that stands before it, so a part that is left
// out leaves no gap behind. The usage needs no newline added, since Fill has ended its last line.
std::string CommandHelpText(const CommandHelp& command) {
    std::string text = std::string(command.name) + " - " + std::string(command.summary) + "\n\n" + Synopsis(command);
    for (const std::string_view paragraph : command.description) text += "\n" + Fill(Words(paragraph, false), "", 0);
    // An entry may have no options, as help has none; without this test the heading would stand
    // over nothing. The lists below need no such test, because their headings are written inside
    // the loop.
    if (!command.options.empty()) text += "\nOptions:\n" + Terms(command.options);
    for (const HelpList& list : command.lists) text += "\n" + std::string(list.heading) + "\n" + Terms(list.terms);
    // One example gives "Example:", as for new, and several give "Examples:", as for render. The
    // heading is written without looking for an empty list, so an entry has to bring at least one
    // example.
    text += command.examples.size() == 1 ? "\nExample:\n" : "\nExamples:\n";
    // Examples do not go through Fill: each stays on one line whatever its length, because a break
    // would split the command it shows.
    for (const std::string_view example : command.examples) text += "  " + std::string(example) + "\n";
    return text;
}

// The short form, without description or options. For new it reads "Usage: tavik-cli new [--force]
// OUT.dat" and, on the next line, the hint to run "tavik-cli help new"; the hint gets its own line
// because Synopsis ends with a newline.
std::string CommandUsageText(const CommandHelp& command) {
    return Synopsis(command) + "Try 'tavik-cli help " + std::string(command.name) + "' for more.\n";
}

// Points to the list of commands instead of printing it, so the text stays at two lines however
// many entries the table gets.
std::string TopUsageText() {
    return "Usage: tavik-cli COMMAND [ARGS]\n"
           "Try 'tavik-cli --help' for the list of commands.\n";
}

namespace {

// Compares the whole argument, so "--help=render" is no request for help.
bool IsHelpOption(const std::string& argument) { return argument == "--help" || argument == "-h"; }

// Whether the option takes the argument after it as its value.
bool TakesValue(const CommandHelp& command, const std::string& option) {
    // The answer comes from the help text itself: the part of a term before its first space is the
    // option, so "--scale K" matches "--scale", while "--force" has no space and never matches. An
    // option the command does not list gives false, so the argument after it is still looked at by
    // AsksForHelp. The further lists of an entry, such as the views of render, are not searched.
    for (const HelpTerm& term : command.options) {
        const std::size_t space = term.term.find(' ');
        if (space != std::string_view::npos && term.term.substr(0, space) == option) return true;
    }
    return false;
}

// Whether --help or -h stands among the options in arguments.
bool AsksForHelp(const CommandHelp& command, const std::vector<std::string>& arguments) {
    // Goes front to back and steps over option values, in line with ArgumentReader::value, which
    // takes the next argument whatever it looks like. So "--prefix --help" gives export-c the
    // prefix "--help" and shows no help, while "--force --help" does show it.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // What follows "--" is no option any more, so "render -- --help" is left to the command,
        // with "--help" as a plain argument.
        if (arguments[i] == "--") return false;
        if (IsHelpOption(arguments[i])) return true;
        // The value is skipped before it is tested, so a "--" given as a value does not end the
        // search: "--name -- --help" still asks save-font for help. When the option is the last
        // argument the index passes the end, and the loop condition stops there.
        if (TakesValue(command, arguments[i])) ++i;
    }
    return false;
}

// help [COMMAND].
int AnswerHelpCommand(const CommandHelp& help, const std::vector<std::string>& arguments) {
    // All arguments are collected before their number is judged, so an unknown option is reported
    // even when it comes after too many names.
    std::vector<std::string> names;
    // The reader keeps a reference to arguments, so the vector must outlive it; a temporary would
    // not do here.
    ArgumentReader reader(arguments);
    while (const auto argument = reader.next()) {
        // A "--help" or "-h" among the options does not get this far, because AnswerHelpRequest
        // looks for them before it calls this function. Any other option is refused, as help takes
        // none.
        if (argument->option) return UsageError(help.name, "unknown option '" + argument->text + "'");
        names.push_back(argument->text);
    }
    // Plain "tavik-cli help" prints the same list as "tavik-cli --help". This has to come before
    // names[0] is read below, which needs at least one name.
    if (names.empty()) return PrintOutput(CommandListText());
    if (names.size() > 1) return UsageError(help.name, "too many arguments");
    const CommandHelp* command = FindCommandHelp(names[0]);
    // The error is reported under the name help, so the usage shown with it is that of help and
    // not of the command that was not found.
    if (!command) return UsageError(help.name, "unknown command '" + names[0] + "'");
    return PrintOutput(CommandHelpText(*command));
}

}  // namespace

// An empty result means that no help was asked for and nothing was printed, so the caller goes on
// with the arguments. Any value is the exit code of a finished run, 0 included, so the caller must
// test whether there is a value and not whether it is zero. Printing gives 0 or 1, bad usage gives
// 2.
std::optional<int> AnswerHelpRequest(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::nullopt;
    // Before a command only the first argument counts, and it must stand alone: "--help render" is
    // bad usage, not the help of render. "--version" is listed in the help but not answered here;
    // it matches no command and is left to the caller.
    if (IsHelpOption(arguments[0])) {
        if (arguments.size() > 1) return TopUsageError("too many arguments");
        return PrintOutput(CommandListText());
    }
    const CommandHelp* command = FindCommandHelp(arguments[0]);
    // An unknown command is not reported here, even with "--help" after it; the caller gets the
    // arguments back untouched.
    if (!command) return std::nullopt;
    // The arguments after the command's name. The range is valid because an empty vector has
    // returned at the top.
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // Help wins over everything else on the line: the other arguments are not checked, so "rom
    // --help" works without the required --machine, and an unknown option before "--help" does no
    // harm.
    if (AsksForHelp(*command, rest)) return PrintOutput(CommandHelpText(*command));
    // Comes after the search for "--help", so "help --help" shows the help of help itself; the
    // other way round, AnswerHelpCommand would refuse it as an unknown option. For the same reason
    // "help render --help" shows the help of help, not that of render.
    if (command->name == "help") return AnswerHelpCommand(*command, rest);
    return std::nullopt;
}

}  // namespace tavik::cli
