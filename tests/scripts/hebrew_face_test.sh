#!/usr/bin/env bash
# ./run's choice of a pointed Hebrew face, under ./run's own shell options, with apt-cache and
# fc-list replaced by stand-ins that print long listings (a matcher that stops reading early
# leaves them writing into a closed pipe).
# Usage: hebrew_face_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/hebrew_face.sh"
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
PATH="$bin:$PATH"
failures=0

installed=
pelmora_install_missing() { installed="$*"; }

long_listing() {  # FIRST_LINE FILLER: that line, then enough filler lines to outlast a pipe's buffer
    printf '%s\n' "$1"
    seq 1 200000 | sed "s/^/$2 /"
}

stand_in() {  # NAME BODY
    printf '#!/usr/bin/env bash\n%s\n' "$2" > "$bin/$1"
    chmod +x "$bin/$1"
}

# FACES_LISTING CANDIDATE_FOR_CULMUS CANDIDATE_FOR_EZRA EXPECTED_INSTALL
check() {
    stand_in fc-list "$(declare -f long_listing); [ -n '$1' ] && long_listing '$1' 'DejaVu Serif'; exit 0"
    stand_in apt-cache "$(declare -f long_listing)
case \$2 in culmus) long_listing '  Candidate: $2' '  500' ;;
  fonts-sil-ezra) long_listing '  Candidate: $3' '  500' ;; esac"
    installed=
    pelmora_install_hebrew_face 2>/dev/null
    if [ "$installed" != "$4" ]; then
        echo "faces '$1', candidates '$2' / '$3': installed '$installed', expected '$4'" >&2
        failures=$((failures + 1))
    fi
}

check '' '3.0-1' '1.5-2' culmus
check '' '(none)' '1.5-2' fonts-sil-ezra
check '' '(none)' '(none)' ''
check 'DejaVu Sans' '3.0-1' '(none)' culmus
check 'Taamey Frank CLM' '3.0-1' '1.5-2' ''

[ "$failures" -eq 0 ]
