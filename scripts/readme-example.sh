#!/usr/bin/env bash
# Prints one example file of README.md as the README shows it:
#   bash scripts/readme-example.sh NAME [README.md]
# the indented block after the line "<!-- example: NAME -->", its four
# leading blanks taken off (blank lines inside it kept). Exit 1 when the
# README has no such example.
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: readme-example.sh NAME [README.md]" >&2; exit 2; }
readme="${2:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/README.md}"
awk -v name="$1" '
    $0 == "<!-- example: " name " -->" { on = 1; next }
    on && /^    / { sub(/^    /, ""); print; started = 1; next }
    on && /^$/ { if (started) print ""; next }
    on && started { exit }
    END { exit started ? 0 : 1 }
' "$readme"
