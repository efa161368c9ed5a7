#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. an optimised build (the desktop host, the JNI library and its JVM test,
#     the benchmarks compile) and the tests that need it;
#  2. each fuzz target for a bounded time (clang, libFuzzer);
#  3. the core, the JNI library and every unit test cross-built for ARM64
#     and run under qemu-user with AddressSanitizer and UndefinedBehaviorSanitizer
#     but without leak checking (LeakSanitizer cannot run under qemu-user):
#     about 20 CPU minutes to build and 7 to run, 6 minutes of the run on 5
#     cores (`ctest --preset arm64-core` runs only the model, solver, format
#     and software canvas suites, for a quicker look);
#  4. the GoogleTest suites under AddressSanitizer, UndefinedBehaviorSanitizer
#     and leak checking, warnings as errors. Last, so its summary closes the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The install step brings Mesa's EGL and software GL: the GL renderer's tests
# fail here rather than skip when no headless context can be made.
export DAPPLO_REQUIRE_GL=1

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
if grep -q 'add_test\|subdirs' build/release/tests/CTestTestfile.cmake 2>/dev/null; then
  ctest --test-dir build/release -j "$jobs" -L release --output-on-failure --no-tests=ignore
fi

# A failing fuzz target fails the run, but only after the suites below have
# run too, so that one run reports everything that is wrong.
fuzz_status=0
if [ -f fuzz/CMakeLists.txt ]; then
  bash scripts/fuzz.sh "${FUZZ_SECONDS:-120}" || fuzz_status=$?
fi

# The same for the ARM64 run, whose test preset turns leak checking off.
arm64_status=0
{ cmake --preset arm64 >/dev/null && cmake --build --preset arm64 -j "$jobs" && ctest --preset arm64 -j "$jobs"; } ||
  arm64_status=$?

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
[ "$fuzz_status" -eq 0 ] || { echo "fuzzing failed (see above)" >&2; exit "$fuzz_status"; }
[ "$arm64_status" -eq 0 ] || { echo "the ARM64 build or its tests failed (see above)" >&2; exit "$arm64_status"; }
