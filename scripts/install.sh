#!/usr/bin/env bash
# Installs what is missing, builds the plug-in and installs the VST3 and LV2 bundles into ~/.vst3 and ~/.lv2.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KX260_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)" --target KX260_VST3 KX260_LV2 KX260_Standalone

artefacts="$build/KX260_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/KX-260.vst3" "$HOME/.lv2/KX-260.lv2"
cp -R "$artefacts/VST3/KX-260.vst3" "$HOME/.vst3/"
cp -R "$artefacts/LV2/KX-260.lv2" "$HOME/.lv2/"
echo "Installed $HOME/.vst3/KX-260.vst3 and $HOME/.lv2/KX-260.lv2"
echo "Standalone app: $artefacts/Standalone/KX-260"
