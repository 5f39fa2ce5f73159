#!/usr/bin/env bash
# Measures the desktop program's start-up to its first shown main window, under Xvfb, with the
# example task on the command line, in a program folder of its own that the first run fills
# (Lexicon.res, History.res) as a first start does. For every run it prints the time from
# launching the process to the main window's first paint, and the program's own figure from
# entering main() to that paint; then the medians.
# Usage: docs/measure_startup.sh [BUILD_FOLDER] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

xvfb-run -a bash -c '
    program=$1/ui/kestrova; example=$1/examples/laptop.lyr; home=$2; runs=$3
    launches=(); inner=()
    for i in $(seq "$runs"); do
        start=$(date +%s%N)
        # The program prints "first paint after N ms" at its first paint and then ends.
        read -r painted line < <(KESTROVA_HOME=$home KESTROVA_STARTUP_PROBE=1 "$program" "$example" 2>/dev/null |
                                 { read -r text; echo "$(date +%s%N) $text"; cat >/dev/null; })
        launches+=($(( (painted - start) / 1000000 )))
        inner+=($(echo "$line" | grep -o "[0-9]\+"))
        echo "run $i: launch to first paint ${launches[-1]} ms, main() to first paint ${inner[-1]} ms"
    done
    median() { printf "%s\n" "$@" | sort -n | awk "{a[NR]=\$1} END {print a[int((NR+1)/2)]}"; }
    echo "median: launch to first paint $(median "${launches[@]}") ms, main() to first paint $(median "${inner[@]}") ms"
' _ "$build" "$home" "$runs"
