# Installs a face made for pointed Hebrew (culmus, else fonts-sil-ezra) when no installed face
# besides the DejaVu families has the letters and every vowel point. Sourced by ./run only:
# the reader works without it (DejaVu Sans has the points). ./test installs both faces.

pelmora_hebrew_points=':charset=5b0-5bc 5c1-5c2 5c7 5d0-5ea'

# The listings are read whole before they are matched: a `grep -q` at the end of a pipe may stop
# reading early, and under `set -o pipefail` the writer's broken pipe (141) then fails the test.
pelmora_install_hebrew_face() {
    command -v fc-list >/dev/null 2>&1 || return 0
    local faces
    faces=$(fc-list "$pelmora_hebrew_points" family 2>/dev/null) || faces=
    if grep -qv -e '^DejaVu' -e '^$' <<<"$faces"; then
        return 0
    fi
    local pkg policy
    for pkg in culmus fonts-sil-ezra; do
        policy=$(apt-cache policy "$pkg" 2>/dev/null) || policy=
        if grep -q 'Candidate: [0-9]' <<<"$policy"; then
            pelmora_install_missing "$pkg" ||
                echo "Could not install $pkg; the reader keeps to DejaVu Sans." >&2
            return 0
        fi
    done
    echo "No Debian package with a pointed Hebrew face was found; using DejaVu Sans." >&2
}
