#!/usr/bin/env bash
# Puts the model previews (from PREVIEW=DIR tools/models/build-all.sh) on one
# labelled sheet, docs/screenshots/models.png, with the tractor and the
# harvester also shown in a few of their paint schemes. Needs imagemagick.
#   tools/models/contact-sheet.sh DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:?usage: contact-sheet.sh PREVIEW_DIR}
for v in tractor harvester; do
  for k in 05 10 15 19; do
    [ -f "$dir/${v}_paint$k.png" ] && continue
    blender --background --factory-startup --python "tools/models/$v.py" -- --out "$dir/$v-paint.glb" \
      --preview "$dir/${v}_paint$k.png" --paint "content/textures/paint_${v}_$k.png" >/dev/null 2>&1
  done
done
tiles=()
for f in tractor harvester; do tiles+=("$dir/$f.png"); done
for v in tractor harvester; do for k in 05 10 15 19; do tiles+=("$dir/${v}_paint$k.png"); done; done
for f in plough cultivator sprayer seeder rotavator mower harrow trolley farmer farmer2 child cow sheep chicken \
         barn house silo shed toolshed fence gate tree_oak tree_pine tree_birch tree_apple wheat stubble cotton cotton_stubble \
         pumpkin scarecrow hall; do
  tiles+=("$dir/$f.png")
done
mkdir -p docs/screenshots
montage -label '%t' -font DejaVu-Sans -pointsize 13 -geometry 240x180+3+3 -tile 8x -background '#20242a' \
  -fill '#e8e8e8' "${tiles[@]}" -define png:compression-level=9 PNG24:docs/screenshots/models.png
echo "contact sheet: docs/screenshots/models.png (${#tiles[@]} pictures)"
