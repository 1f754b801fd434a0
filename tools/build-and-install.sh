#!/usr/bin/env bash
# Installs what is needed, builds the plug-in in Release, installs the VST3
# and LV2 bundles into the user's plug-in folders and the Standalone app into
# ~/.local/bin, then renders a short demo through the installed VST3 bundle.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh

bash tools/setup.sh

share_compile_cache
build=build/release

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNHOWL_BUILD_TESTS=OFF -DTARNHOWL_BUILD_TOOLS=ON
cmake --build "$build"

artefacts="$build/Tarnhowl2_artefacts/Release"
vst3_dir="$HOME/.vst3"
lv2_dir="$HOME/.lv2"
bin_dir="$HOME/.local/bin"
share_dir="$HOME/.local/share/Tarnhowl2"
mkdir -p "$vst3_dir" "$lv2_dir" "$bin_dir" "$share_dir"

# The VST3 and LV2 bundles carry the editor's pictures inside them; the
# Standalone app finds its copy in ../share/Tarnhowl2 beside its bin folder.
rm -rf "$vst3_dir/Tarnhowl 2.vst3" "$lv2_dir/Tarnhowl 2.lv2" "$share_dir/Tarnhowl2Resources.bundle"
cp -R "$artefacts/VST3/Tarnhowl 2.vst3" "$vst3_dir/"
cp -R "$artefacts/LV2/Tarnhowl 2.lv2" "$lv2_dir/"
cp "$artefacts/Standalone/Tarnhowl 2" "$bin_dir/Tarnhowl 2"
cp -R "$artefacts/share/Tarnhowl2/Tarnhowl2Resources.bundle" "$share_dir/"

echo
echo "Installed:"
echo "  VST3        $vst3_dir/Tarnhowl 2.vst3"
echo "  LV2         $lv2_dir/Tarnhowl 2.lv2"
echo "  Standalone  $bin_dir/Tarnhowl 2 (pictures in $share_dir)"
echo
echo "Check them:"
echo "  lv2info https://kelvara.audio/plugins/tarnhowl2"
echo "  bash tools/run-tests.sh     (the host tests load both bundles)"

render="$build/tools/render/tarnhowl_render"
if [ -x "$render" ]; then
    demo_dir="$PWD/demo"
    mkdir -p "$demo_dir"
    "$render" --format vst3 --plugin "$vst3_dir/Tarnhowl 2.vst3" --seconds 4 \
        --output "$demo_dir/tarnhowl2-default.wav"
    "$render" --format vst3 --plugin "$vst3_dir/Tarnhowl 2.vst3" --seconds 4 \
        --program 5 --output "$demo_dir/tarnhowl2-modern-full-brakka.wav"
    echo
    echo "Demo renders (a plucked test signal through the installed VST3):"
    echo "  $demo_dir/tarnhowl2-default.wav      (factory default, Vintage Mild Drive)"
    echo "  $demo_dir/tarnhowl2-modern-full-brakka.wav  (Modern Full Brakka)"
fi
