#!/usr/bin/env bash
# CPU time of the real program per page turn, under an Xvfb of its own: the reader opened at
# WIDTHxHEIGHT (default 1920x1080) as a returning reader at 48 pixels (so the first article has
# two pages at that size), paged forward and back TURNS times by
# keys (xdotool), the CPU time of all its threads read before and after. Beside it, in the same
# run, a memset and a memcpy of one frame of that size, the figures to read it against, and the
# load average. Not part of ./test.
#   bench/launch/page_turn.sh [TURNS] [WIDTHxHEIGHT] [PROGRAM...]
set -euo pipefail
cd "$(dirname "$0")/../.."
turns=${1:-400}
size=${2:-1920x1080}
shift 2 || shift $# || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(build/pelmora)
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || apt-get install -y xvfb xdotool >/dev/null; done

work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cat >"$work/frame.c" <<'C'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
static int Less(const void* a, const void* b) {
    return *(const double*)a < *(const double*)b ? -1 : *(const double*)a > *(const double*)b;
}
int main(int argc, char** argv) {
    const size_t bytes = (size_t)atoi(argv[1]) * atoi(argv[2]) * 4;
    char* a = malloc(bytes);
    char* b = malloc(bytes);
    memset(a, 1, bytes);
    memset(b, 2, bytes);
    double set[51], copy[51];
    for (int i = 0; i < 51; ++i) {
        double t = Now();
        memset(a, i, bytes);
        __asm__ volatile("" ::"r"(a) : "memory");
        set[i] = Now() - t;
        t = Now();
        memcpy(b, a, bytes);
        __asm__ volatile("" ::"r"(b) : "memory");
        copy[i] = Now() - t;
    }
    qsort(set, 51, sizeof(double), Less);
    qsort(copy, 51, sizeof(double), Less);
    printf("%.4f %.4f\n", set[25], copy[25]);
    return 0;
}
C
cc -O2 -o "$work/frame" "$work/frame.c"

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <"$work/displayfd" || { echo "page_turn.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME/.config/pelmora"
printf '%s\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Quillmere\Pelmora (Vowels)]' \
    '"FontName"="DejaVu Sans"' '"FontSize"=dword:00000030' '"FontAsciiBase"=dword:000005d0' \
    '"Flags"=dword:d1140040' '"Lesson"=dword:00000001' '' >"$HOME/.config/pelmora/registry.reg"

cpu_ns() {  # every thread of the process
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'
}
echo "as $(id -un), load average $(cut -d' ' -f1-3 /proc/loadavg), $turns turns at $size"
for program in "${programs[@]}"; do
    cp "$HOME/.config/pelmora/registry.reg" "$work/registry.reg"
    PELMORA_WINDOW_SIZE=$size "$program" 2>/dev/null &
    pid=$!
    window=$(xdotool search --sync --pid "$pid" --onlyvisible 2>/dev/null | head -1)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 0.5
    xdotool key --delay 15 $(for ((i = 0; i < 20; ++i)); do printf 'Next Prior '; done)
    sleep 0.5
    rss0=$(awk '/VmRSS/ {print $2}' /proc/"$pid"/status)
    before=$(cpu_ns "$pid")
    xdotool key --delay 15 $(for ((i = 0; i < turns / 2; ++i)); do printf 'Next Prior '; done)
    sleep 0.5
    after=$(cpu_ns "$pid")
    rss1=$(awk '/VmRSS/ {print $2}' /proc/"$pid"/status)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    cp "$work/registry.reg" "$HOME/.config/pelmora/registry.reg"
    read -r set copy < <("$work/frame" "${size%x*}" "${size#*x}")
    awk -v p="$program" -v a="$before" -v b="$after" -v n="$turns" -v s="$set" -v c="$copy" \
        -v r0="$rss0" -v r1="$rss1" 'BEGIN {
            t = (b - a) / n / 1e6
            printf "%s: cpu_per_turn_ms %.3f memset_ms %.3f memcpy_ms %.3f turn/memset %.2f turn/memcpy %.2f rss_mb %.1f -> %.1f\n",
                p, t, s, c, t / s, t / c, r0 / 1024, r1 / 1024
        }'
done
echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
