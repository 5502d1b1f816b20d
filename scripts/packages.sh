# Installs the Debian packages the build, the tests and the program need, when any is missing.
# Sourced by ./run and ./test.

pelmora_packages=(
    build-essential cmake ninja-build pkg-config
    libfreetype-dev libfontconfig-dev libharfbuzz-dev libpng-dev libsdl2-dev
    libgtest-dev libgmock-dev libbenchmark-dev libicu-dev
    fonts-dejavu-core fonts-dejavu-extra culmus fonts-sil-ezra
    clang libclang-rt-14-dev clang-format
    binutils-mingw-w64-x86-64 python3
    desktop-file-utils appstream groff-base lintian dpkg-dev file
    xdg-utils xvfb xdotool libx11-dev x11-xkb-utils weston openbox xclip
)

pelmora_install_missing() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}
