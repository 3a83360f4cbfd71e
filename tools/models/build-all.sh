#!/usr/bin/env bash
# Rebuilds every model in content/models from its script, after the paint
# textures the vehicles embed. Needs the Debian packages blender and
# python3-numpy (model authors only; the game's build does not use them).
#   tools/models/build-all.sh            all models
#   tools/models/build-all.sh tractor    just these
#   PREVIEW=dir tools/models/build-all.sh   also render a preview of each into dir
# A model that declares a light version (glbkit.Model's light_budget) is built
# a second time with --light into NAME_lod.glb.
set -euo pipefail
cd "$(dirname "$0")/../.."
PY=/usr/bin/python3   # Debian's python, where python3-numpy is
"$PY" tools/models/gen-paint.py

if [ $# -gt 0 ]; then
  models=("$@")
else
  models=()
  for f in tools/models/*.py; do
    n=$(basename "$f" .py)
    case "$n" in glbkit|airkit|livery_layout|gen-paint|check-models|implements|people|trees) continue ;; esac
    models+=("$n")
  done
fi

fail=0
pids=()
run() {
  local n=$1 extra=()
  [ -n "${PREVIEW:-}" ] && extra=(--preview "$PREVIEW/$n.png")
  if ! blender --background --factory-startup --python "tools/models/$n.py" -- --out "content/models/$n.glb" \
      "${extra[@]}" >"/tmp/model-$n.log" 2>&1 || ! grep -q "^MODEL " "/tmp/model-$n.log"; then
    echo "FAILED: $n (see /tmp/model-$n.log)"; grep -E "MODEL FAILED|Error" "/tmp/model-$n.log" | head -5
    return 1
  fi
  grep "^MODEL " "/tmp/model-$n.log"
  # then its light version (NAME_lod.glb), for the models that declare one
  if ! blender --background --factory-startup --python "tools/models/$n.py" -- --out "content/models/$n.glb" \
      --light >"/tmp/model-$n-light.log" 2>&1 || ! grep -q "^MODEL " "/tmp/model-$n-light.log"; then
    echo "FAILED: $n light (see /tmp/model-$n-light.log)"; grep -E "MODEL FAILED|Error" "/tmp/model-$n-light.log" | head -5
    return 1
  fi
  grep "^MODEL " "/tmp/model-$n-light.log" | grep -v "no light version" || true
}
[ -n "${PREVIEW:-}" ] && mkdir -p "$PREVIEW"
# a few at a time: the machine is shared
for n in "${models[@]}"; do
  run "$n" & pids+=($!)
  if [ ${#pids[@]} -ge 4 ]; then wait "${pids[0]}" || fail=1; pids=("${pids[@]:1}"); fi
done
for p in "${pids[@]}"; do wait "$p" || fail=1; done
[ $fail -eq 0 ] || { echo "some models failed"; exit 1; }
echo "models: ${#models[@]} built"
"$PY" tools/models/check-models.py
