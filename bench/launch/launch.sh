#!/usr/bin/env bash
# Launch to visible window and resident memory one second after the start, under Xvfb, for the
# reader and (when installed) FBReader, interleaved round by round so all see the same load.
# Prints each run and the medians. Not part of ./test: it needs a display server of its own.
#   bench/launch/launch.sh [--phases] [--first-run] [ROUNDS] [PROGRAM...]
#     (defaults: 15 rounds, build/pelmora; several programs, e.g. an old and a new build, are
#     run one after the other in every round)
#   --phases     also times the start-up's phases inside each reader run (bench/launch/
#                phase_probe.c, preloaded): loading the libraries, SDL_Init, the window, FcInit,
#                the first face, the program's own work up to the first present, and the present
#   --first-run  starts the reader with no settings, as on its very first run, when it opens
#                the font choice over its window; by default it starts as a returning reader
#                whose face is stored
set -euo pipefail
cd "$(dirname "$0")/../.."
phases=0
first_run=0
while [ $# -gt 0 ]; do
    case "$1" in
        --phases) phases=1 ;;
        --first-run) first_run=1 ;;
        *) break ;;
    esac
    shift
done
rounds=${1:-15}
shift || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(build/pelmora)
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || need_install=1
done
if [ "${need_install:-0}" = 1 ]; then apt-get install -y xvfb xdotool x11-utils >/dev/null; fi
for program in "${programs[@]}"; do
    [ -x "$program" ] || { echo "no $program: build it first (./run or cmake --build build)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cc -O2 -o "$work/probe" bench/launch/launch_probe.c -lX11
cc -O2 -shared -fPIC -o "$work/phase_probe.so" bench/launch/phase_probe.c -ldl

display=:$((70 + RANDOM % 200))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
# Each program starts with a home of its own, so no settings or running copy carry over.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A returning reader: the face chosen on the first run is stored.
settings() {
    rm -rf "$HOME/.config/pelmora"
    [ "$first_run" = 1 ] && return
    mkdir -p "$HOME/.config/pelmora"
    printf '%s\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_CURRENT_USER\Software\Quillmere\Pelmora (Vowels)]' \
        '"FontName"="DejaVu Sans"' '"FontSize"=dword:00000010' '"FontAsciiBase"=dword:000005d0' \
        '"Flags"=dword:d1140040' '"Lesson"=dword:00000001' '' >"$HOME/.config/pelmora/registry.reg"
}

fbreader=$(command -v FBReader || command -v fbreader || true)
: >"$work/fbreader"
for ((p = 0; p < ${#programs[@]}; ++p)); do : >"$work/run$p" >"$work/phases$p"; done
for ((i = 1; i <= rounds; ++i)); do
    # The order turns every round: a program started right after another one has ended runs
    # slower, while the server is still tidying up after the last.
    for ((k = 0; k < ${#programs[@]}; ++k)); do
        p=$(((k + i) % ${#programs[@]}))
        settings
        if [ "$phases" = 1 ]; then
            PHASE_LOG=$work/phases$p LD_PRELOAD=$work/phase_probe.so PELMORA_WINDOW_SIZE=480x800 \
                "$work/probe" "${programs[$p]}" | tee -a "$work/run$p" | sed "s|^|${programs[$p]}  |"
        else
            PELMORA_WINDOW_SIZE=480x800 "$work/probe" "${programs[$p]}" | tee -a "$work/run$p" |
                sed "s|^|${programs[$p]}  |"
        fi
    done
    if [ -n "$fbreader" ]; then
        "$work/probe" "$fbreader" | tee -a "$work/fbreader" | sed 's/^/fbreader /'
    fi
done

median() {  # column name, file
    awk -v key="$1" '{for (i = 1; i < NF; ++i) if ($i == key) print $(i + 1)}' "$2" | sort -n |
        awk '{v[NR] = $1} END {if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'
}
report() {  # label, file
    echo "median $1: visible_ms $(median visible_ms "$2") rss_mb $(median rss_mb "$2") maps $(median maps "$2") gl $(median gl "$2")"
}
for ((p = 0; p < ${#programs[@]}; ++p)); do
    report "${programs[$p]}" "$work/run$p"
    if [ -s "$work/phases$p" ]; then
        line="phases ${programs[$p]}:"
        for key in libraries_ms sdl_init_ms window_ms fc_init_ms first_face_ms program_ms present_ms first_present_at_ms; do
            line="$line $key $(median "$key" "$work/phases$p")"
        done
        echo "$line"
    fi
done
[ -s "$work/fbreader" ] && report fbreader "$work/fbreader"
exit 0
