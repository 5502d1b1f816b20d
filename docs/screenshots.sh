#!/bin/sh
# Makes every screenshot the README shows, with the program itself (pelmora-script), from a
# private settings folder and with the DejaVu faces only, so the pictures depend on the program
# and not on the faces a machine has: the reader, Choose Section, Search, Choose Font and About,
# and night colours.
# After a change to what the program draws, run it (after a build) and commit docs/*.png.
#
# Usage: docs/screenshots.sh [--check] [BUILD_DIR]   (default: build)
#   --check  makes the pictures in a temporary folder and fails, naming each one, when an image
#            the README links is missing from docs/ or differs from what the program draws now.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
check=false
if [ "${1:-}" = "--check" ]; then
    check=true
    shift
fi
build=${1:-build}
script="$build/pelmora-script"
[ -x "$script" ] || { echo "$script is missing: build it first (cmake --build $build)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/shots" "$work/fc" && chmod 700 "$work/run"
out="$work/shots"
$check || out="$here"

# Only the folder of DejaVu Sans: the face list of Choose Font then holds the DejaVu families.
# (fonts-dejavu-core puts it there; fc-match finds it elsewhere when fontconfig's tools exist.)
face=$(find /usr/share/fonts -name DejaVuSans.ttf 2>/dev/null | head -n 1)
[ -n "$face" ] || face=$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null || true)
[ -n "$face" ] || { echo "DejaVu Sans is not installed (fonts-dejavu-core)" >&2; exit 1; }
dejavu=$(dirname "$face")
cat > "$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$dejavu</dir><cachedir>$work/fc</cachedir></fontconfig>
CONF

# shot SIZE SETTINGS STEPS: runs the steps on a screen of SIZE with the settings lines (none: the
# first run). The steps' "screenshot NAME" writes NAME.png into the output folder.
shot() {
    rm -rf "$work/config" && mkdir -p "$work/config/pelmora"
    if [ -n "$2" ]; then
        printf '%s\n\n%s\n%b' 'Windows Registry Editor Version 5.00' \
            '[HKEY_CURRENT_USER\Software\Quillmere\Pelmora (Vowels)]' "$2" \
            > "$work/config/pelmora/registry.reg"
    fi
    printf 'screen %s\n%b' "$1" "$3" | sed "s|^screenshot \(.*\)|screenshot $out/\1.png|" \
        > "$work/script.txt"
    FONTCONFIG_FILE="$work/fonts.conf" XDG_CONFIG_HOME="$work/config" \
        XDG_RUNTIME_DIR="$work/run" XDG_CACHE_HOME="$work/cache" \
        "$script" "$work/script.txt" >/dev/null
}

# DejaVu Sans in code base 1488 at article 1; FontSize (hex), Flags and Bookmarks when given.
settings() {  # FONT_SIZE_HEX [MORE_LINES]
    printf '%s\\n' '"FontName"="DejaVu Sans"' "\"FontSize\"=dword:$1" \
        '"FontAsciiBase"=dword:000005d0' '"Lesson"=dword:00000001'
    [ -z "${2:-}" ] || printf '%s\\n' "$2"
}
small=$(settings 00000000)
large=$(settings 0000002c)
marked='"Bookmarks"=hex:03,00,09,00,00,00'

# The reader: article 1 at the default size and at 44.
shot 240x320 "$small" 'screenshot reader-240x320\n'
shot 1080x1920 "$large" 'screenshot reader-1080x1920\n'

# Choose Section with articles 3 and 9 bookmarked (the open group on top), narrow, and with
# Reverse (the index rows then drawn in reversed order).
plain='"Flags"=dword:d1140040'
reverse='"Flags"=dword:d1140840'
shot 240x320 "$(settings 00000000 "$plain\n$marked")" 'command 119\nscreenshot index-240x320\n'
shot 1080x1920 "$(settings 0000002c "$plain\n$marked")" 'command 119\nscreenshot index-1080x1920\n'
shot 120x320 "$(settings 00000000 "$plain\n$marked")" \
    'command 119\nscreenshot index-narrow-120x320\n'
shot 240x320 "$(settings 00000000 "$reverse\n$marked")" \
    'command 119\nscreenshot index-240x320-reverse\n'

# Search: the dialog with a word typed, and the match found with its banner.
shot 240x320 "$small" \
    'command 116\ntype גשם\nscreenshot search-240x320\nkey RETURN\nscreenshot search-found-240x320\n'
shot 1080x1920 "$large" 'command 116\ntype גשם\nscreenshot search-1080x1920\n'

# Night colours: a match found with its banner, a menu open and Choose Section, at 240 x 320.
dark=$(settings 00000000 "$plain\n$marked\n\"Theme\"=\"dark\"")
shot 240x320 "$dark" 'command 116\ntype גשם\nkey RETURN\nscreenshot dark-found-240x320\n'
shot 240x320 "$dark" 'key F10\nscreenshot dark-menu-240x320\n'
shot 240x320 "$dark" 'command 119\nscreenshot dark-index-240x320\n'

# Choose Font on the first run (nothing stored) and with DejaVu Sans at 20 picked; About.
for size in 240x320 1080x1920; do
    shot "$size" '' "screenshot font-first-run-$size\n"
    shot "$size" '' "select 1001 DejaVu Sans\nselect 1006 20\nscreenshot font-$size\n"
    shot "$size" '' "click 2\ncommand 40004\nscreenshot about-$size\n"
done

$check || exit 0
failed=0
for image in $(sed -n 's|.*<img src="docs/\([^"]*\)".*|\1|p' "$here/../README.md"); do
    if [ ! -f "$here/$image" ]; then
        echo "docs/$image: the README links it, but it is missing" >&2
        failed=1
    elif [ ! -f "$out/$image" ]; then
        echo "docs/$image: the README links it, but docs/screenshots.sh does not make it" >&2
        failed=1
    elif ! cmp -s "$here/$image" "$out/$image"; then
        echo "docs/$image: differs from what the program draws now" >&2
        failed=1
    fi
done
if [ "$failed" -ne 0 ]; then
    echo "Run docs/screenshots.sh $build and commit docs/*.png." >&2
    exit 1
fi
