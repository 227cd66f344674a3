#!/usr/bin/env bash
# Checks the bash completion of pik-calc: what it offers after an option, after
# "--source=" and "--distribution=", and that it offers exactly the options that
# "pik-calc --help" lists.
# Usage: test-completion.sh <bash-completion's bash_completion> <completion file> <pik-calc>
set -uo pipefail
bash_completion="$1"
completion="$2"
pik_calc="$3"

source "$bash_completion" || exit 1
source "$completion" || exit 1
# compopt only works inside a completion that readline started; record its options instead.
compopt() { completion_options="$*"; }

failures=0

# complete_case <expected> <nospace|space> <command line, completed at its end>
# The words are split as bash splits them: at blanks, and around '=' (which
# COMP_WORDBREAKS holds), so "--source=ma" is "--source" "=" "ma".
complete_case() {
    local expected="$1" spacing="$2" line="$3" part
    local -a parts
    read -ra parts <<<"$line"
    [[ $line == *" " ]] && parts+=("")
    COMP_WORDS=()
    for part in "${parts[@]}"; do
        if [[ $part == *=* ]]; then
            COMP_WORDS+=("${part%%=*}" "=" "${part#*=}")
        else
            COMP_WORDS+=("$part")
        fi
    done
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$line"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    completion_options=""
    _pik_calc pik-calc "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
    local got="${COMPREPLY[*]}"
    local got_spacing=space
    [[ $completion_options == *nospace* ]] && got_spacing=nospace
    if [[ $got != "$expected" || $got_spacing != "$spacing" ]]; then
        echo "FAIL: '$line' gave '$got' ($got_spacing), expected '$expected' ($spacing)"
        failures=$((failures + 1))
    fi
}

complete_case "--source=" nospace "pik-calc --sou"
complete_case "--batch" space "pik-calc --R=3 --ba"
complete_case "--jobs= --json" nospace "pik-calc --batch --j"
complete_case "--separator= --seed= --sensitivity" nospace "pik-calc --se"
complete_case "mains capacitor" space "pik-calc --source="
complete_case "capacitor" space "pik-calc --source=c"
complete_case "mains capacitor" space "pik-calc --source "
complete_case "uniform normal" space "pik-calc --tolerance=5 --distribution="
complete_case "normal" space "pik-calc --distribution=no"
complete_case "" space "pik-calc --R="
complete_case "" space "pik-calc --separator "
complete_case "" space "pik-calc --unknown="

# The options offered for an empty "--" are the options "pik-calc --help" lists.
COMP_WORDS=(pik-calc --)
COMP_CWORD=1
COMP_LINE="pik-calc --"
COMP_POINT=${#COMP_LINE}
COMPREPLY=()
_pik_calc pik-calc -- pik-calc
offered="$(printf '%s\n' "${COMPREPLY[@]%=}" | sort -u)"
# The options are the long names on the lines of the option table, which start
# with a dash; prose (such as "--NAME=TEXT") is not an option.
listed="$("$pik_calc" --help | grep -E '^ +-' | grep -o -- '--[A-Za-z][A-Za-z-]*' | sort -u)"
if [[ -z $listed ]]; then
    echo "FAIL: '$pik_calc --help' lists no options"
    failures=$((failures + 1))
elif [[ $offered != "$listed" ]]; then
    echo "FAIL: the completion and --help differ (< offered only, > listed only):"
    diff <(echo "$offered") <(echo "$listed") | grep '^[<>]'
    failures=$((failures + 1))
fi

[[ $failures -eq 0 ]] && echo "all completion cases pass"
exit $((failures > 0))
