#!/usr/bin/env bash
# Installs what the tests need and runs every test: a warnings-as-errors build,
# then the same suite under AddressSanitizer + UndefinedBehaviorSanitizer
# (less the real-host tests: a host cannot load a sanitized module), the
# threaded tests under ThreadSanitizer and a bounded libFuzzer run.
#
# Each tree is configured from its preset (CMakePresets.json), which sets
# everything it runs explicitly: tests and benchmarks are on even in a tree
# that scripts/install.sh configured without them. Every test step fails when
# it finds no tests.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
morvane_apt_install $MORVANE_BUILD_PACKAGES $MORVANE_TEST_PACKAGES
jobs=$(nproc)

step() {
  printf '\n== %s\n' "$*"
}

# Formatting first: it takes seconds and changes nothing.
step "format: every source follows .clang-format"
scripts/check-format.sh

# A tree configured from another source folder (a moved clone, or build-fuzz
# from when the fuzzer was a project of its own) cannot be configured again
# here: it starts afresh.
fresh_if_foreign() {
  local cache="$1/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$cache"; then
    echo "$1 was configured from another source folder: removing it"
    rm -rf "$1"
  fi
}

# The compiler and the flags a configured tree compiles the project with,
# taken from one of its compile commands.
show_flags() {
  python3 - "$1/compile_commands.json" <<'EOF'
import json, shlex, subprocess, sys
entries = json.load(open(sys.argv[1]))
entry = next(e for e in entries if e["file"].endswith("/src/common/error.cpp"))
args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
flags, skip = [], False
for a in args[1:]:
    if skip:
        skip = False
    elif a in ("-o", "-MT", "-MF", "-isystem"):
        skip = True
    elif a.startswith("-") and not a.startswith("-I") and a not in ("-c", "-MD"):
        flags.append(a)
version = subprocess.run([args[0], "--version"], capture_output=True, text=True).stdout
print("compiler:", args[0], "(" + version.splitlines()[0] + ")")
print("flags:", " ".join(flags))
EOF
}

# configure PRESET TREE
configure() {
  step "configure $1 ($2)"
  fresh_if_foreign "$2"
  cmake --preset "$1"
  show_flags "$2"
}

# Following the README in its order, install and then test, must run every
# test: a tree configured the way scripts/install.sh leaves build/, then by the
# test preset, registers as many tests as a tree the preset configured alone.
# Configured only, nothing is built.
check_install_then_test() {
  step "install then test: the test preset turns on what install.sh turned off"
  local tree=build-order-check want got
  want=$(ctest --preset release -N | sed -n 's/^Total Tests: //p')
  rm -rf "$tree"
  # shellcheck disable=SC2086
  cmake -S . -B "$tree" -G Ninja $MORVANE_INSTALL_CONFIGURE > "$tree.log" 2>&1
  cmake --preset release -B "$tree" >> "$tree.log" 2>&1
  got=$(ctest --test-dir "$tree" -N | sed -n 's/^Total Tests: //p')
  rm -rf "$tree" "$tree.log"
  if [ "${want:-0}" -eq 0 ] || [ "${got:-0}" -ne "$want" ]; then
    echo "after install.sh's configuration the test build registers ${got:-0} of ${want:-0} tests" >&2
    return 1
  fi
  echo "$got of $want tests registered"
}

configure release build
check_install_then_test
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

configure asan build-asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# ThreadSanitizer over the tests where threads meet: the controller and the
# audio thread sharing an instance, the handle registry, parameters and events.
configure tsan build-tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

# A bounded libFuzzer run over state loading (clang, its own tree).
configure fuzz build-fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz
