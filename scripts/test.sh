#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite; then builds it again with
# AddressSanitizer and UndefinedBehaviorSanitizer, in a build directory of its own, and runs the suite once more.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KX260_BUILD_DIR:-$root/build}"
sanitized_build="${KX260_SANITIZED_BUILD_DIR:-$root/build-sanitized}"
jobs="$(nproc)"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

# Any report of either sanitizer fails its test. The leak suppressions name only the LV2 host library that JUCE
# bundles; see the file.
cmake -S "$root" -B "$sanitized_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX260_SANITIZE=ON -DKX260_BUILD_BENCH=OFF
cmake --build "$sanitized_build" --parallel "$jobs"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1" \
LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir "$sanitized_build" --output-on-failure --parallel "$jobs"
