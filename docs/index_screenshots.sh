#!/bin/sh
# Makes Choose Section's screenshots in docs/, in DejaVu Sans from a private settings folder,
# with articles 3 and 9 bookmarked (the open group on top): 240 x 320 (the default font size),
# 1080 x 1920 (font size 44), a narrow 120 x 320 where the long titles wrap, and 240 x 320 with
# Reverse on (in code base 1488 the index rows are then drawn in reversed order).
# Usage: docs/index_screenshots.sh [BUILD_DIR]   (default: build)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" && chmod 700 "$work/run"

shot() {  # WIDTH HEIGHT FONT_SIZE_HEX FLAGS_HEX OUTPUT
    rm -rf "$work/config" && mkdir -p "$work/config/pelmora"
    printf '%s\n\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n' 'Windows Registry Editor Version 5.00' \
        '[HKEY_CURRENT_USER\Software\Quillmere\Pelmora (Vowels)]' '"FontName"="DejaVu Sans"' \
        "\"FontSize\"=dword:$3" '"FontAsciiBase"=dword:000005d0' '"Lesson"=dword:00000001' \
        "\"Flags\"=dword:$4" '"Bookmarks"=hex:03,00,09,00,00,00' > "$work/config/pelmora/registry.reg"
    printf 'screen %sx%s\ncommand 119\nscreenshot %s\n' "$1" "$2" "$5" > "$work/script.txt"
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" "$build/pelmora-script" \
        "$work/script.txt"
}

shot 240 320 00000000 d1140040 "$here/index-240x320.png"
shot 1080 1920 0000002c d1140040 "$here/index-1080x1920.png"
shot 120 320 00000000 d1140040 "$here/index-narrow-120x320.png"
shot 240 320 00000000 d1140840 "$here/index-240x320-reverse.png"
