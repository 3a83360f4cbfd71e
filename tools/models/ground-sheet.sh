#!/usr/bin/env bash
# Rebuilds the race and airfield models, checks that the rider fits the cycle
# (groundkit/check_fit.py), and puts them on one labelled sheet,
# docs/screenshots/ground-models.png: the rider on the cycle in the four race
# colours and through a crank turn, then the preview of every model. Needs
# blender and imagemagick.
#   tools/models/ground-sheet.sh [DIR]     (previews go to DIR, default /tmp/ground-previews)
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-/tmp/ground-previews}
mkdir -p "$dir"
models=(cycle rider landmine barrier finish_arch race_flag tower hangar windsock fuel_truck town_shop town_church
        town_block wreck_parts)
PREVIEW="$dir" tools/models/build-all.sh "${models[@]}"
/usr/bin/python3 tools/models/groundkit/check_fit.py
pose() {  # OUT CLIP SECONDS VIEW [PAINT]
  PAINT=${5:-} PREVIEW_W=320 blender --background --factory-startup --python tools/models/groundkit/pose_preview.py \
    -- "$dir/$1.png" "$2" "$3" "$4" content/models/cycle.glb content/models/rider.glb >"$dir/$1.log" 2>&1
}
tiles=()
for c in red blue yellow green; do
  pose "ride_$c" Pedal 0.1 0.9,0.35,0.7 "content/textures/cycle_paint_$c.png" &
  tiles+=("$dir/ride_$c.png")
done
wait
for t in 0 0.25 0.5 0.75; do
  pose "pedal_$t" Pedal "$t" 1,0.2,0 &
  tiles+=("$dir/pedal_$t.png")
done
pose idle Idle 0.5 -0.6,0.4,1.2 &
tiles+=("$dir/idle.png")
wait
for n in "${models[@]}"; do tiles+=("$dir/$n.png"); done
mkdir -p docs/screenshots
montage -label '%t' -font DejaVu-Sans -pointsize 13 -geometry 240x180+3+3 -tile 6x -background '#20242a' \
  -fill '#e8e8e8' "${tiles[@]}" -define png:compression-level=9 PNG24:docs/screenshots/ground-models.png
echo "contact sheet: docs/screenshots/ground-models.png (${#tiles[@]} pictures)"
