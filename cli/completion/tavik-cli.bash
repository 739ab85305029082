# bash completion for tavik-cli and tavik                  -*- shell-script -*-
#
# Sourcing this file registers both. It needs nothing of the bash-completion
# package, and works under its loader too (installed as completions/tavik-cli
# and completions/tavik). Only functions are defined: the loader sources the
# file inside a function, where a declared variable would be local.

# The commands of tavik-cli, as its --help lists them.
_tavik_cli_commands() {
    echo "new render print export-c export-asm save-font load-font import rom project help"
}

# The options of a tavik-cli command (for project, also those of
# "project.SUBCOMMAND").
_tavik_cli_options() {
    case $1 in
    new) echo "--force" ;;
    render) echo "--view --scale --force" ;;
    print) echo "--paper --force" ;;
    export-c) echo "--rle --zx0 --lines --screen --map --const --prefix --header --force" ;;
    export-asm) echo "--rle --zx0 --screen --map --syntax --prefix --force" ;;
    save-font) echo "--name --force" ;;
    load-font) echo "--force" ;;
    import) echo "--screen --dither --chars --base --fit --report --force" ;;
    rom) echo "--machine --compress --sprites --screen --map --at --force" ;;
    project) echo "--from --force" ;;
    project.new) echo "--from --force" ;;
    project.add-screen) echo "--from" ;;
    project.extract) echo "--force" ;;
    project.list | project.metatiles) ;;
    *) return 1 ;;
    esac
    echo "--help"
}

# What the value of an option is, or status 1 when it takes none:
# "words W..." one of the words W, "files EXT..." a file of those kinds,
# "free" anything (nothing is offered).
_tavik_cli_value() {
    case $1:$2 in
    render:--view) echo "words screen patterns character sprite map" ;;
    render:--scale) echo "free" ;;
    print:--paper) echo "words letter a4 b5" ;;
    export-c:--lines) echo "free" ;;
    export-c:--prefix | export-asm:--prefix) echo "free" ;;
    export-c:--screen | export-c:--map | export-asm:--screen | export-asm:--map) echo "free" ;;
    export-c:--header) echo "files h" ;;
    export-asm:--syntax) echo "words sdas pasmo z80asm" ;;
    save-font:--name) echo "free" ;;
    import:--dither) echo "words none ordered diffusion" ;;
    import:--chars | import:--screen) echo "free" ;;
    import:--base) echo "files dat" ;;
    rom:--machine) echo "words coleco msx" ;;
    rom:--compress) echo "words none rle zx0" ;;
    rom:--screen | rom:--map | rom:--at) echo "free" ;;
    project:--from) echo "files dat" ;;
    *) return 1 ;;
    esac
}

# The kinds of file argument N (0 first) of a command (for project, of
# "project.SUBCOMMAND") may name, "none" for a name that is offered nothing,
# or status 1 when it takes no more.
_tavik_cli_argument() {
    case $1:$2 in
    new:0 | load-font:2) echo "dat" ;;
    render:0 | import:1 | export-c:0 | export-asm:0 | rom:0) echo "dat tavik" ;;
    print:0 | save-font:0 | load-font:0) echo "dat" ;;
    render:1) echo "png bmp ppm jpg jpeg" ;;
    print:1) echo "pdf" ;;
    export-c:1) echo "c" ;;
    export-asm:1) echo "asm s z80" ;;
    save-font:1) echo "fcv" ;;
    load-font:1) echo "fcv builtin" ;;
    import:0) echo "png jpg jpeg bmp gif ppm pgm pbm xpm xbm ico" ;;
    rom:1) echo "rom" ;;
    project.new:0 | project.add-screen:0 | project.extract:0 | project.list:0 | project.metatiles:0) echo "tavik" ;;
    project.add-screen:1 | project.extract:1 | project.metatiles:1 | project.metatiles:2) echo "none" ;;
    project.extract:2) echo "dat" ;;
    *) return 1 ;;
    esac
}

# The words of the line up to the cursor into _tavik_words, the last one
# being the word under completion (up to the cursor). Bash splits words at
# ':' and '=' (builtin:1, --zoom=2); those pieces are joined again.
_tavik_line_words() {
    local line=${COMP_LINE:0:COMP_POINT} word previous="" pos=0 i n spaced
    _tavik_words=()
    for ((i = 0; i <= COMP_CWORD && i < ${#COMP_WORDS[@]}; i++)); do
        word=${COMP_WORDS[i]}
        spaced=0
        while [[ ${line:pos:1} == [[:space:]] ]]; do
            ((pos++))
            spaced=1
        done
        ((i == COMP_CWORD)) && word=${line:pos}
        n=${#_tavik_words[@]}
        if ((n > 0 && !spaced)) && [[ $word =~ ^[:=]+$ || $previous =~ ^[:=]+$ ]]; then
            _tavik_words[n - 1]+=$word
        else
            _tavik_words+=("$word")
        fi
        previous=$word
        ((pos += ${#word}))
    done
}

# The text of a word as the shell reads it: quotes and backslashes removed.
_tavik_dequote() {
    local text=$1 out="" quote="" c i
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        if [[ -z $quote && ( $c == "'" || $c == '"' ) ]]; then
            quote=$c
        elif [[ -n $quote && $c == "$quote" ]]; then
            quote=""
        elif [[ $c == '\' && $quote != "'" ]]; then
            ((i++))
            out+=${text:i:1}
        else
            out+=$c
        fi
    done
    printf '%s' "$out"
}

# Appends to COMPREPLY the words given that begin with the word under
# completion CUR (as the shell reads it), less what readline does not replace:
# the text up to the last ':' or '=' that bash broke the word at.
_tavik_reply() {
    local cur=$1 text trim="" word c i
    shift
    text=$(_tavik_dequote "$cur")
    if [[ $cur != *[\"\'\\]* ]]; then
        for ((i = 0; i < ${#cur}; i++)); do
            c=${cur:i:1}
            [[ ( $c == : || $c == = ) && $COMP_WORDBREAKS == *"$c"* ]] && trim=${cur:0:i+1}
        done
    fi
    for word; do
        [[ $word == "$text"* ]] && COMPREPLY+=("${word#"$trim"}")
    done
}

# Appends the folders and the files of the kinds given (by their endings, in
# any case) under the word under completion; the kind "builtin" adds the
# built-in fonts builtin:1 .. builtin:6.
_tavik_reply_files() {
    local cur=$1 name lower kind i
    local -a found=()
    shift
    while IFS= read -r name; do
        if [[ -d ${name/#\~/$HOME} ]]; then
            found+=("$name")
            continue
        fi
        lower=${name,,}
        for kind; do
            if [[ $lower == *."$kind" ]]; then
                found+=("$name")
                break
            fi
        done
    done < <(compgen -f -- "$(_tavik_dequote "$cur")")
    if ((${#found[@]})); then
        # Readline then adds '/' and no space after a folder, quotes what
        # needs it, and lists names without their folders. Without compopt
        # (bash 3) the folders get their '/' here.
        if ! compopt -o filenames 2>/dev/null; then
            for ((i = 0; i < ${#found[@]}; i++)); do
                [[ -d ${found[i]/#\~/$HOME} ]] && found[i]+=/
            done
        fi
        _tavik_reply "$cur" "${found[@]}"
    fi
    for kind; do
        [[ $kind == builtin ]] && _tavik_reply "$cur" builtin:1 builtin:2 builtin:3 builtin:4 builtin:5 builtin:6
    done
}

# The subcommands of tavik-cli project.
_tavik_cli_project_subcommands() {
    echo "new add-screen extract list metatiles"
}

_tavik_cli() {
    local IFS=$' \t\n' _tavik_words cur command word i n count=0 ended=0 pending="" value subcommand="" screen=0
    COMPREPLY=()
    _tavik_line_words
    n=${#_tavik_words[@]}
    cur=${_tavik_words[n - 1]}
    if ((n <= 2)); then
        _tavik_reply "$cur" $(_tavik_cli_commands) --help --version
        return 0
    fi
    command=${_tavik_words[1]}
    if [[ $command == help ]]; then
        if ((n == 3)); then
            local commands
            commands=$(_tavik_cli_commands)
            _tavik_reply "$cur" ${commands% help}
        fi
        return 0
    fi
    _tavik_cli_options "$command" >/dev/null || return 0

    # Read the words before the current one as the command does: "--" ends
    # the options, an option's value is never a file argument.
    # A name right after "--view screen" (a word without "." or "/") is the
    # screen of a project, no file; project's first word is its subcommand.
    for ((i = 2; i < n - 1; i++)); do
        word=${_tavik_words[i]}
        if ((screen)); then
            screen=0
            [[ $word =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] && continue
        fi
        if [[ -n $pending ]]; then
            if [[ $pending == --view && ( $word == character || $word == sprite || $word == map ) ]]; then
                pending=--view-argument  # character N, sprite N, map NAME: offered nothing
            else
                [[ $pending == --view && $word == screen ]] && screen=1
                pending=""
            fi
        elif ((!ended)) && [[ $word == -- ]]; then
            ended=1
        elif ((!ended)) && [[ $word == -?* ]]; then
            _tavik_cli_value "$command" "$word" >/dev/null && pending=$word
        elif [[ $command == project && -z $subcommand ]]; then
            subcommand=$word
        else
            ((count++))
        fi
    done

    if [[ -n $pending ]]; then
        value=$(_tavik_cli_value "$command" "$pending")
        case $value in
        words\ *) _tavik_reply "$cur" ${value#words } ;;
        files\ *) _tavik_reply_files "$cur" ${value#files } ;;
        esac
        return 0
    fi
    # What project takes depends on its subcommand, once given.
    [[ $command == project && -n $subcommand ]] && _tavik_cli_options "project.$subcommand" >/dev/null &&
        command=project.$subcommand
    if ((!ended)) && [[ $cur == -* ]]; then
        _tavik_reply "$cur" $(_tavik_cli_options "$command")
        return 0
    fi
    if [[ $command == project ]]; then
        [[ -z $subcommand ]] && _tavik_reply "$cur" $(_tavik_cli_project_subcommands)
        return 0
    fi
    if value=$(_tavik_cli_argument "$command" "$count"); then
        [[ $value == none ]] || _tavik_reply_files "$cur" $value
    elif ((!ended)) && [[ -z $cur ]]; then
        # Every file is named: what may follow are options.
        _tavik_reply "$cur" $(_tavik_cli_options "$command")
    fi
    return 0
}

# tavik [FILE.dat | FILE.tavik] [--zoom K]; --help and --version stand alone.
_tavik() {
    local IFS=$' \t\n' _tavik_words cur n
    COMPREPLY=()
    _tavik_line_words
    n=${#_tavik_words[@]}
    cur=${_tavik_words[n - 1]}
    if ((n > 2)) && [[ ${_tavik_words[n - 2]} == --zoom ]]; then
        _tavik_reply "$cur" 1 2 3 4
    elif [[ $cur == --zoom=* ]]; then
        _tavik_reply "$cur" --zoom=1 --zoom=2 --zoom=3 --zoom=4
    elif [[ $cur == -* ]]; then
        if ((n == 2)); then
            _tavik_reply "$cur" --zoom --help --version
        else
            _tavik_reply "$cur" --zoom
        fi
    else
        _tavik_reply_files "$cur" dat tavik
    fi
    return 0
}

complete -F _tavik_cli tavik-cli
complete -F _tavik tavik
