#!/usr/bin/env bash
# Launch to visible window and resident memory one second after the start, under Xvfb, for the
# reader and (when installed) FBReader, interleaved round by round so both see the same load.
# Prints each run and the medians. Not part of ./test: it needs a display server of its own.
#   bench/launch/launch.sh [ROUNDS] [PROGRAM]     (defaults: 15 rounds, build/pelmora)
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-15}
program=${2:-build/pelmora}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || need_install=1
done
if [ "${need_install:-0}" = 1 ]; then apt-get install -y xvfb xdotool x11-utils >/dev/null; fi
[ -x "$program" ] || { echo "no $program: build it first (./run or cmake --build build)" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cc -O2 -o "$work/probe" bench/launch/launch_probe.c -lX11

display=:$((70 + RANDOM % 200))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
# Each program starts with a home of its own, so no settings or running copy carry over.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

fbreader=$(command -v FBReader || command -v fbreader || true)
: >"$work/pelmora"
: >"$work/fbreader"
for ((i = 1; i <= rounds; ++i)); do
    PELMORA_WINDOW_SIZE=480x800 "$work/probe" "$program" | tee -a "$work/pelmora" | sed 's/^/pelmora  /'
    if [ -n "$fbreader" ]; then
        "$work/probe" "$fbreader" | tee -a "$work/fbreader" | sed 's/^/fbreader /'
    fi
done

median() {  # column name, file
    awk -v key="$1" '{for (i = 1; i < NF; ++i) if ($i == key) print $(i + 1)}' "$2" | sort -n |
        awk '{v[NR] = $1} END {if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'
}
for who in pelmora fbreader; do
    [ -s "$work/$who" ] || continue
    echo "median $who: visible_ms $(median visible_ms "$work/$who") rss_mb $(median rss_mb "$work/$who") maps $(median maps "$work/$who") gl $(median gl "$work/$who")"
done
