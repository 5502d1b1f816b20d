#!/bin/sh
# Every program the README runs from build/ is one ./run builds, so its sections work after it.
# Usage: run_builds_test.sh SOURCE_DIR
set -eu
targets=$(sed -n 's/^cmake --build build .*--target \(.*\)$/\1/p' "$1/run")
failed=0
for program in $(grep -o 'build/pelmora[a-z-]*' "$1/README.md" | sort -u | sed 's|build/||'); do
    case " $targets " in
        *" $program "*) ;;
        *) echo "the README runs build/$program, which ./run does not build ($targets)" >&2
           failed=1 ;;
    esac
done
[ "$failed" -eq 0 ]
