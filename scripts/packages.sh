# Debian 12 packages and the install build's settings, sourced by the set-up
# scripts.
# What building the plug-in needs.
MORVANE_BUILD_PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libxcb1-dev libfreetype-dev fonts-liberation2 libsndfile1-dev lv2-dev liblilv-dev"
# What the tests add: a virtual X server and real X11 peers, a real VST3 host,
# clang for the fuzzer, Cairo for the renderer's comparison benchmark, the LV2
# and CLAP hosts (lilv's tools, jalv and Qtractor over a dummy JACK server), the
# Turtle validator, Python for the module-info check, and numpy/matplotlib for
# the settings guide's figures.
MORVANE_TEST_PACKAGES="xvfb xdotool xclip x11-utils suckless-tools python3-gi gir1.2-gtk-3.0
  libxcb-xtest0-dev ardour clang libclang-rt-14-dev libcairo2-dev binutils
  lilv-utils sordi jalv qtractor jackd2 python3 python3-numpy python3-matplotlib clang-format"

# How scripts/install.sh configures build/: a release build without tests and
# benchmarks, warnings as warnings (a newer compiler must not stop a user's
# build). The test command checks that its own configuration undoes this.
MORVANE_INSTALL_CONFIGURE="-DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF
  -DMORVANE_WERROR=OFF"

morvane_apt_install() {
  local sudo="" missing=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $pkg"
  done
  [ -n "$missing" ] || return 0
  echo "installing:$missing"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}
