#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what landed: the desktop entry and the
# AppStream data pass their validators, the manual pages are clean, every installed program
# answers --help and --version and the reader runs from there with the checkout hidden; then
# builds the Debian package and checks it. Nothing is installed on the machine itself.
#   install_test.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
source_dir=$1
binary_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

dest=$work/dest
DESTDIR=$dest cmake --install "$binary_dir" --prefix /usr >/dev/null
root=$dest/usr
app=org.quillmere.Pelmora

for path in bin/pelmora bin/pelmora-send bin/pelmora-content bin/pelmora-script \
            share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
            share/icons/hicolor/scalable/apps/$app.svg \
            share/man/man1/pelmora.1.gz share/man/man1/pelmora-send.1.gz \
            share/man/man1/pelmora-content.1.gz share/man/man1/pelmora-script.1.gz \
            share/doc/pelmora/copyright; do
    [ -e "$root/$path" ] || fail "not installed: $path"
done
for size in 16 24 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/$app.png
    if [ ! -f "$icon" ]; then
        fail "no ${size}px icon"
    elif ! file "$icon" | grep -q "PNG image data, $size x $size"; then
        fail "the ${size}px icon is $(file -b "$icon")"
    fi
done

# desktop-file-validate 0.26 predates the SingleMainWindow key (Desktop Entry 1.5), so that one
# complaint is expected; anything else is a fault.
desktop_report=$(desktop-file-validate "$root/share/applications/$app.desktop" 2>&1 || true)
desktop_errors=$(grep -v 'key "SingleMainWindow"' <<<"$desktop_report" | grep -E 'error|warning' || true)
[ -z "$desktop_errors" ] || fail "desktop entry: $desktop_errors"
grep -qx 'SingleMainWindow=true' "$root/share/applications/$app.desktop" ||
    fail "the desktop entry lacks SingleMainWindow=true"
appstreamcli validate --no-net "$root/share/metainfo/$app.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    fail "AppStream: $(cat "$work/appstream.log")"

for page in "$root"/share/man/man1/*.1.gz; do
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

# The installed programs must need nothing from the checkout or the build folder, which holds
# them both: hide it behind an empty folder in a mount namespace of our own where we may.
hide=()
if unshare -m true 2>/dev/null; then
    hide=(unshare -m sh -c 'mount -t tmpfs none "$0" && cd / && exec "$@"' "$source_dir")
else
    echo "note: no mount namespace here; the checkout stays visible" >&2
fi
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
for program in pelmora pelmora-send pelmora-content pelmora-script; do
    version=$("${hide[@]}" "$root/bin/$program" --version) || fail "$program --version failed"
    [[ $version == "$program "[0-9]* ]] || fail "$program --version said: $version"
    usage=$("${hide[@]}" "$root/bin/$program" --help) || fail "$program --help failed"
    [[ $usage == usage:* ]] || fail "$program --help said: $usage"
done
printf 'screen 240x320\nscreenshot %s\n' "$work/page.png" >"$work/script"
"${hide[@]}" "$root/bin/pelmora-script" "$work/script" >"$work/script.log" 2>&1 ||
    fail "the installed reader did not run: $(cat "$work/script.log")"
file "$work/page.png" | grep -q 'PNG image data, 240 x 320' || fail "no screenshot from the installed reader"

(cd "$binary_dir" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/*.deb)
dpkg-deb -c "$deb" >"$work/contents"
dpkg-deb -I "$deb" >"$work/info"
for path in ./usr/bin/pelmora ./usr/bin/pelmora-send ./usr/share/applications/$app.desktop \
            ./usr/share/man/man1/pelmora.1.gz ./usr/share/icons/hicolor/48x48/apps/$app.png; do
    grep -q " $path\$" "$work/contents" || fail "the package lacks $path"
done
for field in 'Package: pelmora' 'Section: text' 'Recommends: culmus | fonts-sil-ezra, xdg-utils' \
             'Depends: .*libsdl2' 'Depends: .*libfreetype' 'Maintainer: ' 'Version: '; do
    grep -Eq "^ $field" "$work/info" || fail "the package's control lacks '$field'"
done
lintian_errors=$(lintian "$deb" 2>&1 | grep '^E:' || true)
[ -z "$lintian_errors" ] || fail "lintian: $lintian_errors"

if [ "$failures" -gt 0 ]; then
    echo "$failures install checks failed" >&2
    exit 1
fi
echo "install, desktop files, manual pages, programs and package are in order"
