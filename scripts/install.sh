#!/usr/bin/env bash
# Installs what is missing, builds the plug-in and the render host, installs the VST3 and LV2 bundles into ~/.vst3
# and ~/.lv2, and renders a demo signal through the installed VST3.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KX260_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)" --target KX260_VST3 KX260_LV2 KX260_Standalone kx260-render

artefacts="$build/KX260_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/KX-260.vst3" "$HOME/.lv2/KX-260.lv2"
cp -R "$artefacts/VST3/KX-260.vst3" "$HOME/.vst3/"
cp -R "$artefacts/LV2/KX-260.lv2" "$HOME/.lv2/"
echo "Installed $HOME/.vst3/KX-260.vst3 and $HOME/.lv2/KX-260.lv2"
echo "Standalone app: $artefacts/Standalone/KX-260"

demo="$build/kx260-demo.wav"
"$build/tools/render/kx260-render" --plugin "$HOME/.vst3/KX-260.vst3" --output "$demo"
echo "Demo rendered through the installed VST3: $demo"
