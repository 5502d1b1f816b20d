#!/bin/sh
# Makes the reader's screenshots in docs/: article 1 at 240 x 320 (the default font size) and at
# 1080 x 1920 (font size 44), in DejaVu Sans, from a private settings folder.
# Usage: docs/reader_screenshots.sh [BUILD_DIR]   (default: build)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" && chmod 700 "$work/run"

shot() {  # WIDTH HEIGHT FONT_SIZE_HEX OUTPUT
    mkdir -p "$work/$1/pelmora"
    printf '%s\n\n%s\n%s\n%s\n%s\n%s\n' 'Windows Registry Editor Version 5.00' \
        '[HKEY_CURRENT_USER\Software\Quillmere\Pelmora (Vowels)]' '"FontName"="DejaVu Sans"' \
        "\"FontSize\"=dword:$3" '"FontAsciiBase"=dword:000005d0' '"Lesson"=dword:00000001' \
        > "$work/$1/pelmora/registry.reg"
    printf 'screen %sx%s\nscreenshot %s\n' "$1" "$2" "$4" > "$work/script.txt"
    XDG_CONFIG_HOME="$work/$1" XDG_RUNTIME_DIR="$work/run" "$build/pelmora-script" "$work/script.txt"
}

shot 240 320 00000000 "$here/reader-240x320.png"
shot 1080 1920 0000002c "$here/reader-1080x1920.png"
