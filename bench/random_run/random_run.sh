#!/usr/bin/env bash
# A long random run of the whole program, played again from its seed: keys, taps, commands,
# dialogs in any order and resizes through pelmora-script, with the resident memory sampled
# every 100 steps.
#   bench/random_run/random_run.sh [SEED [STEPS [BUILD]]]
# SEED 1, STEPS 20000 and BUILD build/ by default; give build-asan/ for the sanitized build,
# where a leak, a memory error or undefined behaviour fails the run (its resident memory counts
# the sanitizer's quarantine, so read the figures of build/). Prints one line of figures and
# exits 0 when the run ended cleanly and the memory stayed flat after its first 1000 steps.
set -euo pipefail
seed=${1:-1}
steps=${2:-20000}
build=${3:-build}
here=$(cd "$(dirname "$0")/../.." && pwd)
tests="$here/$build/tests/shell/shell_tests"
[ -x "$tests" ] || { echo "random_run: no $tests (build first)" >&2; exit 2; }
export PELMORA_RANDOM_SEED=$seed PELMORA_RANDOM_STEPS=$steps
if [ -f "$here/tests/support/lsan_suppressions.txt" ]; then
    export LSAN_OPTIONS="suppressions=$here/tests/support/lsan_suppressions.txt:print_suppressions=0"
fi
start=$(date +%s)
"$tests" --gtest_filter='RandomRunTest.*' --gtest_brief=1
echo "random_run: seed $seed, $steps steps in $(( $(date +%s) - start )) s ($build)"
