#!/usr/bin/env bash
# Launch to visible window and resident memory one second after the start, under Xvfb, for the
# reader and (when installed) FBReader, interleaved round by round so all see the same load.
# Prints each run, the medians and the load average. Not part of ./test: it needs a display
# server of its own. Run it once as root and once as an ordinary user (runuser -u NAME -- ...):
# the two differ in what the dynamic loader and the session do.
#   bench/launch/launch.sh [--phases] [--first-run] [ROUNDS] [PROGRAM...]
#     (defaults: 15 rounds, build/pelmora; several programs, e.g. an old and a new build, are
#     run one after the other in every round)
#   --phases     also times the start-up's phases inside each reader run (bench/launch/
#                phase_probe.c, preloaded): loading the libraries, SDL_Init, the window, FcInit,
#                the first face, the program's own work up to the first present, and the present
#   --first-run  starts the reader with no settings, as on its very first run, when it opens
#                the font choice over its window, and FBReader with no settings either; by
#                default both start as returning readers (the reader's face stored, FBReader's
#                own settings made by one run before the measured ones)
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

# Xvfb picks a free display itself and writes its number once it accepts connections. A server
# of another helper or session answering on that number instead would measure the wrong thing,
# so the sockets of the display must be the ones this Xvfb holds.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <"$work/displayfd" || { echo "launch.sh: Xvfb did not start" >&2; exit 1; }
display=:$number
held_by_xvfb() {  # the inodes of the display's listening sockets, all among Xvfb's descriptors
    local inodes mine
    inodes=$(awk -v p="/tmp/.X11-unix/X$number" '$NF == p || $NF == "@" p {print $7}' /proc/net/unix)
    [ -n "$inodes" ] || return 1
    mine=$(find "/proc/$xvfb/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n')
    for inode in $inodes; do grep -qx "$inode" <<<"$mine" || return 1; done
}
if ! kill -0 "$xvfb" 2>/dev/null || ! held_by_xvfb; then
    echo "launch.sh: display $display is not answered by the Xvfb started here" >&2
    exit 1
fi
export DISPLAY=$display
echo "display $display (Xvfb $xvfb), as $(id -un), load average $(cut -d' ' -f1-3 /proc/loadavg)"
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
[ -n "$fbreader" ] || echo "no FBReader installed (Debian package fbreader): the reader alone is measured"
# FBReader keeps its settings in its home; a home of its own keeps them apart from the reader's.
fbreader_home=$work/fbreader-home
run_fbreader() {
    rm -rf "$fbreader_home" && mkdir -p "$fbreader_home"
    HOME=$fbreader_home "$work/probe" "$fbreader" >/dev/null || true
}
if [ -n "$fbreader" ] && [ "$first_run" = 0 ]; then run_fbreader; fi  # makes its settings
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
        if [ "$first_run" = 1 ]; then rm -rf "$fbreader_home" && mkdir -p "$fbreader_home"; fi
        HOME=$fbreader_home "$work/probe" "$fbreader" 2>/dev/null | tee -a "$work/fbreader" |
            sed 's/^/fbreader /'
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
if [ -s "$work/fbreader" ]; then
    report fbreader "$work/fbreader"
    for key in visible_ms rss_mb; do
        for ((p = 0; p < ${#programs[@]}; ++p)); do
            echo "ratio ${programs[$p]} / fbreader $key: $(awk -v a="$(median "$key" "$work/run$p")" \
                -v b="$(median "$key" "$work/fbreader")" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}')"
        done
    done
fi
echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
exit 0
