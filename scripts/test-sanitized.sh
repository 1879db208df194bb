#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the tests there; any report fails the run.
# Usage: scripts/test-sanitized.sh [ctest -R pattern]
# On a shared machine run it under the build lock:
#   flock /tmp/vellumo-build.lock scripts/test-sanitized.sh
set -euo pipefail
cd "$(dirname "$0")/.."
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan --parallel "$(nproc)"
# Leak reports are left out: Qt, fontconfig and the platform plugins keep
# process-lifetime allocations that LeakSanitizer cannot tell from leaks.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
pattern=()
[ $# -gt 0 ] && pattern=(-R "$1")
ctest --test-dir build-asan --output-on-failure --timeout 600 -j "$(nproc)" "${pattern[@]}"
