#!/usr/bin/env bash
# scripts/check-layers on a copy of the source folders: the copy passes as it is, and each
# planted include below makes it fail (or, for the allowed ones, still pass).
set -euo pipefail
repo="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for d in platform tessaly velmora ombrel engine world characters gui screens game tools tests; do
  [ -d "$repo/$d" ] && cp -r "$repo/$d" "$work/"
done
check() { "$repo/scripts/check-layers" "$work" >"$work/out.txt" 2>&1; }

fail=0
if ! check; then
  echo "the copy of the tree fails as it stands:"; cat "$work/out.txt"; fail=1
fi

# file | include line | 1 when the check must refuse it
cases=(
  'engine/shell/planted.cpp|#include "world/map.h"|1'
  'engine/display/planted.h|#  include <game/layers.h>|1'
  'world/planted.cpp|#include "characters/npc.h"|1'
  'gui/planted.cpp|#include "screens/panel.h"|1'
  'screens/planted.cpp|#include "game/layers.h"|1'
  'platform/planted.cpp|#include "engine/shell/layers.h"|1'
  'velmora/planted.cpp|#include "engine/data/file.h"|1'
  'tessaly/planted.cpp|#include "velmora/font.h"|1'
  'ombrel/planted.h|#include "tessaly/tessaly.h"|1'
  'engine/planted.cpp|#include "../world/map.h"|1'
  'game/planted.cpp|#include "screens/panel.h"|0'
  'world/planted.cpp|#include "engine/shell/layers.h"|0'
  'velmora/planted.cpp|#include "platform/files.h"|0'
  'engine/planted.cpp|#include <vector>|0'
  'tests/engine/planted.cpp|#include "game/layers.h"|0'
  'tools/planted.cpp|#include "screens/panel.h"|0'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line refuse <<<"$c"
  mkdir -p "$work/$(dirname "$file")"
  printf '// planted\n%s\n' "$line" >"$work/$file"
  if check; then got=0; else got=1; fi
  if [ "$got" != "$refuse" ]; then
    echo "$file with '$line': expected $([ "$refuse" = 1 ] && echo refused || echo accepted)"
    cat "$work/out.txt"
    fail=1
  elif [ "$refuse" = 1 ] && ! grep -q "$file" "$work/out.txt"; then
    echo "$file with '$line': refused without naming the file"; cat "$work/out.txt"; fail=1
  fi
  rm "$work/$file"
done
exit $fail
