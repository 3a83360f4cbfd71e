#!/usr/bin/env bash
# Renders the aeroplanes and ships and puts them on one labelled sheet,
# docs/screenshots/aeroplanes.png: the 11 big and 8 small aeroplanes with
# their gear down, the race opponent, two of them again as GearUp leaves them, then the carrier,
# the cargo ship and the rescue boat. The built files in content/models are
# not touched (the renders build into the scratch folder). Needs blender and
# imagemagick.
#   tools/models/aeroplanes-sheet.sh [SCRATCH_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-/tmp/aeroplanes-sheet}
mkdir -p "$dir"
big=(); small=()
for k in 01 02 03 04 05 06 07 08 09 10 11; do big+=("plane_big_$k"); done
for k in 01 02 03 04 05 06 07 08; do small+=("plane_small_$k"); done
render() {  # name [gear]
  local n=$1 tag=$1
  [ "${2:-}" = up ] && tag="${1}_gear_up"
  AIR_GEAR=${2:-} PREVIEW_W=480 blender --background --factory-startup --python "tools/models/$n.py" -- \
    --out "$dir/$tag.glb" --preview "$dir/$tag.png" >"$dir/$tag.log" 2>&1 || { echo "FAILED: $tag"; return 1; }
}
jobs_=()
for n in "${big[@]}" "${small[@]}" plane_opponent carrier ship_cargo boat; do
  render "$n" & jobs_+=($!)
  if [ ${#jobs_[@]} -ge 4 ]; then wait "${jobs_[0]}"; jobs_=("${jobs_[@]:1}"); fi
done
render plane_big_09 up & jobs_+=($!)
render plane_small_02 up & jobs_+=($!)
for p in "${jobs_[@]}"; do wait "$p"; done
tiles=()
for n in "${big[@]}" "${small[@]}" plane_opponent plane_big_09_gear_up plane_small_02_gear_up carrier ship_cargo boat; do
  tiles+=("$dir/$n.png")
done
mkdir -p docs/screenshots
montage -label '%t' -font DejaVu-Sans -pointsize 13 -geometry 320x240+3+3 -tile 5x -background '#20242a' \
  -fill '#e8e8e8' "${tiles[@]}" -define png:compression-level=9 PNG24:docs/screenshots/aeroplanes.png
echo "contact sheet: docs/screenshots/aeroplanes.png (${#tiles[@]} pictures)"
