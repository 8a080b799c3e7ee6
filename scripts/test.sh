#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (any compiler warning an error), runs every
# test headless, runs them all again on the package's Release build, and
# checks formatting and lint.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAGERPROG_SANITIZE=ON \
  -DPAGERPROG_WERROR=ON >/dev/null
cmake --build build-test

export QT_QPA_PLATFORM=offscreen
# Any sanitizer report ends the test with a failure. Leaks in our code are
# reported; one-time allocations inside the system libraries are not ours.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0

# The serial port's receive thread and the ring, under ThreadSanitizer.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAGERPROG_TSAN=ON \
  -DPAGERPROG_WERROR=ON >/dev/null
cmake --build build-tsan --target link_tests cradle-sim
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ./build-tsan/tests/link_tests --gtest_brief=1

# Everything, with AddressSanitizer and UndefinedBehaviorSanitizer.
(cd build-test && ctest --output-on-failure --timeout 300 -j"$(nproc)")

# Everything again on the Release build the package is made from (its
# flags, its optimiser, no sanitizer's slowness to hide a race behind), in
# a fresh tree so that no earlier configuration's flags linger.
rm -rf build-release
(
  source scripts/release-flags.sh
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAGERPROG_WERROR=ON >/dev/null
  cmake --build build-release --parallel "$(nproc)"
)
(cd build-release && ctest --output-on-failure --timeout 300 -j"$(nproc)")

# The sources as .clang-format lays them out, and no clang-tidy finding.
bash scripts/lint.sh build-test

# The Debian package: its files, menu entry, metadata and udev rule, and
# the installed program starting.
bash scripts/check-package.sh

# Each fuzz target for a minute on its seed corpus: any crash, sanitizer
# report or broken invariant fails the run.
bash bench/fuzz.sh 60
