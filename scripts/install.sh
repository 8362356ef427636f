#!/usr/bin/env bash
# Installs the build dependencies, builds the plug-in in its three formats,
# installs each where its hosts look (~/.vst3, ~/.clap, ~/.lv2) and renders a
# short test signal through the VST3 build.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
morvane_apt_install $MORVANE_BUILD_PACKAGES
# Warnings stay warnings here (a newer compiler must not stop a user's build), also
# when the test command configured this tree with -Werror before.
# shellcheck disable=SC2086
cmake -S . -B build -G Ninja $MORVANE_INSTALL_CONFIGURE
cmake --build build -j "$(nproc)"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Morvane.vst3"
cp -r build/Morvane.vst3 "$HOME/.vst3/"
echo "installed $HOME/.vst3/Morvane.vst3"
install -D -m 755 build/Morvane.clap "$HOME/.clap/Morvane.clap" && echo "installed $HOME/.clap/Morvane.clap"
mkdir -p "$HOME/.lv2" && rm -rf "$HOME/.lv2/Morvane.lv2" && cp -r build/Morvane.lv2 "$HOME/.lv2/" && echo "installed $HOME/.lv2/Morvane.lv2"
mkdir -p "$HOME/.local/bin"
install -m 755 build/tools/render/morvane-render "$HOME/.local/bin/morvane-render"
echo "installed $HOME/.local/bin/morvane-render"
# The main job: render the built-in test signal through the installed bundle.
"$HOME/.local/bin/morvane-render" --bundle "$HOME/.vst3/Morvane.vst3" --list
"$HOME/.local/bin/morvane-render" --bundle "$HOME/.vst3/Morvane.vst3" morvane-demo.wav
