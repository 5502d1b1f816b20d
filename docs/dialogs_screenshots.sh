#!/bin/sh
# Makes the Choose Font and About screenshots in docs/ from a private settings folder, with this
# machine's faces: Choose Font on the first run (nothing stored) and with DejaVu Sans at 20
# picked, and About, at 240 x 320 and 1080 x 1920.
# Usage: docs/dialogs_screenshots.sh [BUILD_DIR]   (default: build)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" && chmod 700 "$work/run"

shot() {  # WIDTH HEIGHT SCRIPT_STEPS
    rm -rf "$work/config" && mkdir -p "$work/config"
    printf 'screen %sx%s\n%b' "$1" "$2" "$3" > "$work/script.txt"
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" "$build/pelmora-script" \
        "$work/script.txt" >/dev/null
}

for size in 240x320 1080x1920; do
    w=${size%x*}
    h=${size#*x}
    shot "$w" "$h" "screenshot $here/font-first-run-$size.png\n"
    shot "$w" "$h" "select 1001 DejaVu Sans\nselect 1006 20\nscreenshot $here/font-$size.png\n"
    shot "$w" "$h" "click 2\ncommand 40004\nscreenshot $here/about-$size.png\n"
done
