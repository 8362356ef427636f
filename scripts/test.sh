#!/usr/bin/env bash
# Installs what the tests need and runs every test: a warnings-as-errors build,
# then the same suite under AddressSanitizer + UndefinedBehaviorSanitizer
# (less the real-host tests: a host cannot load a sanitized module).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
morvane_apt_install $MORVANE_BUILD_PACKAGES $MORVANE_TEST_PACKAGES
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANE_WERROR=ON \
  -DMORVANE_SANITIZE=address,undefined -DMORVANE_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE "host|nosan"

# ThreadSanitizer over the tests where threads meet: the controller and the
# audio thread sharing an instance, the handle registry, parameters and events.
tsan_tests="plugin_runtime_test plugin_test framework_param_test framework_midi_test"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANE_SANITIZE=thread -DMORVANE_BENCH=OFF
# shellcheck disable=SC2086
cmake --build build-tsan -j "$jobs" --target $tsan_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" \
  -R "^($(echo $tsan_tests | tr ' ' '|'))\$"

# A bounded libFuzzer run over state loading (clang, its own build).
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure -L fuzz
