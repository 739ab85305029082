#!/bin/bash
# Bash completion of tavik-cli and tavik.
#
# A table of command lines and what completing them offers, each completed in
# a bash of its own with nothing but the completion file sourced (no rc files,
# no bash-completion package), inside a temporary folder of files of several
# kinds. Then the completion is checked against what the programs and the
# command sources list, so that a new command, option or value is never left
# out (or a removed one kept) unnoticed.
#
# Usage: completion_test.sh COMPLETION_FILE TAVIK_CLI TAVIK CLI_SOURCE_DIR
set -u
completion=$(realpath "$1") cli=$(realpath "$2") editor=$(realpath "$3") sources=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files" "$work/files/sub" "$work/files/sub folder"
cd "$work/files" || exit 1
touch a.dat B.DAT c.png d.fcv e.txt f.Jpg g.bmp h.pdf i.c j.h k.asm l.S m.rom "n m.dat" o.ppm p.jpeg r.z80 s.GIF \
    t.tavik sub/q.dat sub/r.txt

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Splits LINE as bash does for completion (at blanks outside quotes, and
# around runs of ':' and '='); sets words and cword for a cursor at POINT.
split_line() {
    local line=$1 point=$2 i=0 start c quote
    local -a ends=()
    words=()
    while ((i < ${#line})); do
        c=${line:i:1}
        if [[ $c == [[:space:]] ]]; then
            ((i++))
            continue
        fi
        start=$i
        if [[ $c == [:=] ]]; then
            while [[ ${line:i:1} == [:=] ]]; do ((i++)); done
        else
            quote=""
            while ((i < ${#line})); do
                c=${line:i:1}
                if [[ -n $quote ]]; then
                    [[ $c == "$quote" ]] && quote=""
                elif [[ $c == '"' || $c == "'" ]]; then
                    quote=$c
                elif [[ $c == '\' ]]; then
                    ((i++))
                elif [[ $c == [[:space:]:=] ]]; then
                    break
                fi
                ((i++))
            done
        fi
        words+=("${line:start:i-start}")
        ends+=("$i")
    done
    # The word the cursor is in or at the end of, or the next one; past the
    # last word, a new empty one.
    cword=${#words[@]}
    for ((i = 0; i < ${#ends[@]}; i++)); do
        if ((ends[i] >= point)); then
            cword=$i
            break
        fi
    done
    ((cword == ${#words[@]})) && words+=("")
}

# Completes LINE (the cursor at '^', else at the end) and prints COMPREPLY
# sorted, one per line, then "-o filenames" when the function asked readline
# to treat the words as file names. MODE "nocompopt" runs it without the
# compopt builtin (as bash 3 has none).
complete_line() {
    local line=$1 mode=${2:-} point
    if [[ $line == *^* ]]; then
        point=${line%%^*}
        point=${#point}
        line=${line/^/}
    else
        point=${#line}
    fi
    split_line "$line" "$point"
    bash --norc --noprofile -c '
        completion=$1 mode=$2
        COMP_LINE=$3 COMP_POINT=$4 COMP_CWORD=$5
        shift 5
        COMP_WORDS=("$@")
        if [[ $mode == nocompopt ]]; then
            enable -n compopt
        else
            # The real one works only under readline: note what is asked.
            compopt() { [[ "$*" == "-o filenames" ]] && asked="-o filenames"; }
        fi
        asked=""
        . "$completion" || exit 1
        registration=$(complete -p "${COMP_WORDS[0]}") || exit 1
        [[ $registration =~ -F\ ([^ ]+) ]] || exit 1
        "${BASH_REMATCH[1]}" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        ((${#COMPREPLY[@]})) && printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort
        [[ -n $asked ]] && echo "$asked"
        exit 0
    ' bash "$completion" "$mode" "$line" "$point" "$cword" "${words[@]}"
}

# LINE => WORDS, the words separated by ';' (in any order; a folder without
# its '/', as readline adds it), "-o filenames" among them when file names
# are offered.
cases=(
    # The commands, the program's own options, help's commands.
    "tavik-cli  => new;render;print;export-c;export-asm;save-font;load-font;import;rom;project;help;--help;--version"
    "tavik-cli ex => export-c;export-asm"
    "tavik-cli --v => --version"
    "tavik-cli ren^der => render"
    "tavik-cli help  => new;render;print;export-c;export-asm;save-font;load-font;import;rom;project"
    "tavik-cli help s => save-font"
    "tavik-cli help rom  => "
    "tavik-cli --help  => "
    "tavik-cli nosuch  => "
    # Each command's options, never another's.
    "tavik-cli new - => --force;--help"
    "tavik-cli render a.dat -- => --view;--scale;--force;--help"
    "tavik-cli print -- => --paper;--force;--help"
    "tavik-cli export-c --h => --header;--help"
    "tavik-cli export-asm a.dat --s => --screen;--syntax"
    "tavik-cli save-font --n => --name"
    "tavik-cli load-font --f => --force"
    "tavik-cli import --r => --report"
    "tavik-cli rom --c => --compress"
    # The files of each argument: graphics files in any case, and folders.
    "tavik-cli new  => a.dat;B.DAT;n m.dat;sub;sub folder;-o filenames"
    "tavik-cli render  => a.dat;B.DAT;n m.dat;t.tavik;sub;sub folder;-o filenames"
    "tavik-cli render a.dat  => c.png;f.Jpg;g.bmp;o.ppm;p.jpeg;sub;sub folder;-o filenames"
    "tavik-cli print a.dat  => h.pdf;sub;sub folder;-o filenames"
    "tavik-cli export-c a.dat  => i.c;sub;sub folder;-o filenames"
    "tavik-cli export-asm a.dat  => k.asm;l.S;r.z80;sub;sub folder;-o filenames"
    "tavik-cli save-font a.dat  => d.fcv;sub;sub folder;-o filenames"
    "tavik-cli rom a.dat  => m.rom;sub;sub folder;-o filenames"
    "tavik-cli import  => c.png;f.Jpg;g.bmp;o.ppm;p.jpeg;s.GIF;sub;sub folder;-o filenames"
    "tavik-cli import c.png  => a.dat;B.DAT;n m.dat;t.tavik;sub;sub folder;-o filenames"
    "tavik-cli load-font a.dat d.fcv  => a.dat;B.DAT;n m.dat;sub;sub folder;-o filenames"
    "tavik-cli export-c a.dat i.c  => --rle;--zx0;--lines;--screen;--map;--const;--prefix;--header;--force;--help"
    "tavik-cli export-asm  => a.dat;B.DAT;n m.dat;t.tavik;sub;sub folder;-o filenames"
    "tavik-cli new a.dat x => "
    "tavik-cli new sub/ => sub/q.dat;-o filenames"
    "tavik-cli new su => sub;sub folder;-o filenames"
    "tavik-cli new b => "
    "tavik-cli new B => B.DAT;-o filenames"
    "tavik-cli new \"n => n m.dat;-o filenames"
    "tavik-cli new n\\ m => n m.dat;-o filenames"
    "tavik-cli render ^ c.png => a.dat;B.DAT;n m.dat;t.tavik;sub;sub folder;-o filenames"
    # Font files and the built-in fonts, split by bash at ':'.
    "tavik-cli load-font a.dat  => d.fcv;sub;sub folder;builtin:1;builtin:2;builtin:3;builtin:4;builtin:5;builtin:6;-o filenames"
    "tavik-cli load-font a.dat b => builtin:1;builtin:2;builtin:3;builtin:4;builtin:5;builtin:6"
    "tavik-cli load-font a.dat builtin: => 1;2;3;4;5;6"
    "tavik-cli load-font a.dat builtin:4 => 4"
    "tavik-cli load-font a.dat builtin:4  => a.dat;B.DAT;n m.dat;sub;sub folder;-o filenames"
    # An option's value is no file argument; "--" ends the options.
    "tavik-cli render --view  => screen;patterns;character;sprite;map"
    "tavik-cli render --view s => screen;sprite"
    "tavik-cli render --view sprite  => "
    "tavik-cli render --view sprite 3  => a.dat;B.DAT;n m.dat;t.tavik;sub;sub folder;-o filenames"
    # A project's screen NAME and map NAME: the name is offered nothing and
    # is no file argument.
    "tavik-cli render --view map  => "
    "tavik-cli render --view map world  => a.dat;B.DAT;n m.dat;t.tavik;sub;sub folder;-o filenames"
    "tavik-cli render --view screen  => a.dat;B.DAT;n m.dat;t.tavik;sub;sub folder;-o filenames"
    "tavik-cli render --view screen title  => a.dat;B.DAT;n m.dat;t.tavik;sub;sub folder;-o filenames"
    "tavik-cli render --view screen t.tavik  => c.png;f.Jpg;g.bmp;o.ppm;p.jpeg;sub;sub folder;-o filenames"
    "tavik-cli render t.tavik --view map world  => c.png;f.Jpg;g.bmp;o.ppm;p.jpeg;sub;sub folder;-o filenames"
    "tavik-cli render --view character 3 a.dat  => c.png;f.Jpg;g.bmp;o.ppm;p.jpeg;sub;sub folder;-o filenames"
    "tavik-cli render --scale  => "
    "tavik-cli render --scale 2 a.dat  => c.png;f.Jpg;g.bmp;o.ppm;p.jpeg;sub;sub folder;-o filenames"
    "tavik-cli render a.dat --force  => c.png;f.Jpg;g.bmp;o.ppm;p.jpeg;sub;sub folder;-o filenames"
    "tavik-cli print --paper  => letter;a4;b5"
    "tavik-cli print --paper a4 a.dat  => h.pdf;sub;sub folder;-o filenames"
    "tavik-cli export-c --header  => j.h;sub;sub folder;-o filenames"
    "tavik-cli export-c --header j.h --prefix p a.dat  => i.c;sub;sub folder;-o filenames"
    "tavik-cli export-c --lines 0-3 --  => a.dat;B.DAT;n m.dat;t.tavik;sub;sub folder;-o filenames"
    "tavik-cli export-c --screen  => "
    "tavik-cli export-asm --map world t.tavik  => k.asm;l.S;r.z80;sub;sub folder;-o filenames"
    "tavik-cli export-c -- --  => i.c;sub;sub folder;-o filenames"
    "tavik-cli export-c -- a.dat -- => "
    "tavik-cli export-asm --syntax  => sdas;pasmo;z80asm"
    "tavik-cli export-asm --syntax pasmo a.dat  => k.asm;l.S;r.z80;sub;sub folder;-o filenames"
    "tavik-cli save-font --name  => "
    "tavik-cli save-font --name X a.dat  => d.fcv;sub;sub folder;-o filenames"
    "tavik-cli import --dither  => none;ordered;diffusion"
    "tavik-cli import --base  => a.dat;B.DAT;n m.dat;sub;sub folder;-o filenames"
    "tavik-cli import --base a.dat --chars 0-9  => c.png;f.Jpg;g.bmp;o.ppm;p.jpeg;s.GIF;sub;sub folder;-o filenames"
    "tavik-cli import --screen  => "
    "tavik-cli import --screen title c.png  => a.dat;B.DAT;n m.dat;t.tavik;sub;sub folder;-o filenames"
    "tavik-cli rom --machine  => coleco;msx"
    "tavik-cli rom --compress  => none;rle;zx0"
    "tavik-cli rom --machine msx a.dat  => m.rom;sub;sub folder;-o filenames"
    "tavik-cli rom --compress zx0 --sprites a.dat m.rom  => --machine;--compress;--sprites;--screen;--map;--at;--force;--help"
    "tavik-cli rom --machine msx  => a.dat;B.DAT;n m.dat;t.tavik;sub;sub folder;-o filenames"
    "tavik-cli rom --map world --at 2,3  => a.dat;B.DAT;n m.dat;t.tavik;sub;sub folder;-o filenames"
    "tavik-cli rom --screen title t.tavik  => m.rom;sub;sub folder;-o filenames"
    # project: its subcommands first, then each one's files, names (offered
    # nothing) and options.
    "tavik-cli project  => new;add-screen;extract;list;metatiles"
    "tavik-cli project -- => --from;--force;--help"
    "tavik-cli project --from  => a.dat;B.DAT;n m.dat;sub;sub folder;-o filenames"
    "tavik-cli project --from a.dat  => new;add-screen;extract;list;metatiles"
    "tavik-cli project new  => t.tavik;sub;sub folder;-o filenames"
    "tavik-cli project new t.tavik  => --from;--force;--help"
    "tavik-cli project add-screen t.tavik  => "
    "tavik-cli project add-screen t.tavik level1 -- => --from;--help"
    "tavik-cli project add-screen --from a.dat t.tavik level1  => --from;--help"
    "tavik-cli project extract  => t.tavik;sub;sub folder;-o filenames"
    "tavik-cli project extract t.tavik  => "
    "tavik-cli project extract t.tavik level1  => a.dat;B.DAT;n m.dat;sub;sub folder;-o filenames"
    "tavik-cli project extract -- => --force;--help"
    "tavik-cli project list  => t.tavik;sub;sub folder;-o filenames"
    "tavik-cli project list -- => --help"
    "tavik-cli project metatiles t.tavik  => "
    "tavik-cli project metatiles t.tavik level1  => "
    "tavik-cli project nosuch  => "
    # The editor: graphics files, --zoom K (also --zoom=K), --help and
    # --version as the only argument.
    "tavik  => a.dat;B.DAT;n m.dat;sub;sub folder;t.tavik;-o filenames"
    "tavik -- => --zoom;--help;--version"
    "tavik a.dat -- => --zoom"
    "tavik --zoom  => 1;2;3;4"
    "tavik --zoom= => 1;2;3;4"
    "tavik --zoom=3 => 3"
    "tavik --zoom 2  => a.dat;B.DAT;n m.dat;sub;sub folder;t.tavik;-o filenames"
)

for entry in "${cases[@]}"; do
    line=${entry% => *}
    expected=${entry#* => }
    want=$(tr ';' '\n' <<<"$expected" | grep -v '^-o filenames$' | LC_ALL=C sort)
    [[ $expected == *"-o filenames"* ]] && want+=$'\n-o filenames'
    want=${want#$'\n'}
    got=$(complete_line "$line")
    [[ $got == "$want" ]] || fail "'$line' offers [${got//$'\n'/;}], not [${want//$'\n'/;}]"
done

# Without compopt the folders get their '/' from the function.
got=$(complete_line "tavik-cli new su" nocompopt)
[[ $got == $'sub folder/\nsub/' ]] || fail "without compopt 'tavik-cli new su' offers [${got//$'\n'/;}]"

# The words the completion offers at LINE, one per line, sorted.
offered() { complete_line "$1" | grep -v '^-o filenames$'; }
sorted() { LC_ALL=C sort -u; }

# The long options a help text lists: the "--" names in the term (the text
# before the meaning, two blanks on) of each line that begins with blanks
# then "-" ("  -h, --help  show this list"); a meaning's further lines are
# indented deeper.
listed_options() {
    grep -E '^ {1,4}-' | sed -E 's/^ +//; s/  .*//' | grep -oE -- '--[a-z][a-z0-9-]*' | sorted
}

# Every command tavik-cli --help lists, and its own options, are offered
# first, and nothing else (help is the command that shows a command's help).
help=$("$cli" --help) || fail "tavik-cli --help failed"
commands=$(sed -n '/^Commands:/,/^$/p' <<<"$help" | sed -n 's/^  \([a-z][a-z0-9-]*\).*/\1/p' | grep -vx help | sorted)
[[ $commands == *export-c* ]] || fail "no commands read from tavik-cli --help"
listed=$( (echo "$commands"; echo help; listed_options <<<"$help") | sorted)
got=$(offered "tavik-cli " | sorted)
[[ $got == "$listed" ]] || fail "tavik-cli completes [${got//$'\n'/ }], its help lists [${listed//$'\n'/ }]"

# Every option a command reads (its source) or its help (tavik-cli help CMD)
# names is offered after "--", and nothing else but --help.
for command in $commands; do
    file=""
    for part in ${command//-/ }; do file+=${part^}; done
    source=$sources/${file}Command.cpp
    [[ -f $source ]] || { fail "no source $source for command $command"; continue; }
    read_options=$(grep -o 'arg->text == "--[a-z0-9-]*"' "$source" | grep -o -- '--[a-z0-9-]*' | sorted)
    [[ -n $read_options ]] || fail "no options read from $source"
    command_help=$("$cli" help "$command") || fail "tavik-cli help $command failed"
    help_options=$(listed_options <<<"$command_help")
    [[ -n $help_options ]] || fail "no options read from tavik-cli help $command"
    got=$(offered "tavik-cli $command --" | sorted)
    want=$( (echo "$read_options"; echo "$help_options"; echo --help) | grep . | sorted)
    [[ $got == "$want" ]] || fail "$command: completes [${got//$'\n'/ }], reads or lists [${want//$'\n'/ }]"

    # The values an option is given as a list (--paper letter|a4|b5), and
    # for --view the views the help lists.
    while read -r option values; do
        got=$(offered "tavik-cli $command $option " | sorted)
        want=$(tr '|' '\n' <<<"$values" | sorted)
        [[ $got == "$want" ]] || fail "$command $option: completes [${got//$'\n'/ }], help lists [${values}]"
    done < <(grep -oE -- '--[a-z][a-z0-9-]* [a-z0-9]+(\|[a-z0-9]+)+' <<<"$command_help" | sort -u |
        while read -r option values; do
            grep -qx -- "$option" <<<"$read_options" && echo "$option $values"
        done)
done
render_help=$("$cli" help render) || fail "tavik-cli help render failed"
views=$(sed -n '/^Views/,/^$/p' <<<"$render_help" | sed -nE 's/^ {1,4}([a-z][a-z0-9]*).*/\1/p' | sorted)
[[ -n $views ]] || fail "no views read from tavik-cli's help"
got=$(offered "tavik-cli render --view " | sorted)
[[ $got == "$views" ]] || fail "render --view completes [${got//$'\n'/ }], help lists [${views//$'\n'/ }]"

# The editor's options, as its --help lists them.
editor_help=$("$editor" --help) || fail "tavik --help failed"
listed=$(listed_options <<<"$editor_help")
got=$(offered "tavik --" | sorted)
[[ -n $listed && $got == "$listed" ]] || fail "tavik completes [${got//$'\n'/ }], its help lists [${listed//$'\n'/ }]"

if ((failures)); then
    echo "$failures failures"
    exit 1
fi
echo "all ${#cases[@]} completion cases and the cross-checks pass"
