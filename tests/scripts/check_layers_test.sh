#!/usr/bin/env bash
# scripts/check-layers on a copy of the source folders: the copy passes as it is, and each
# planted include below makes it fail (or, for the allowed ones, still pass).
set -euo pipefail
source "$(dirname "$0")/planted.sh"

# file | include line | 1 when the check must refuse it
cases=(
  'engine/shell/planted.cpp|#include "world/map.h"|1'
  'engine/display/planted.h|#  include <game/layers.h>|1'
  'engine/input/planted.cpp|#include "characters/npc.h"|1'
  'engine/planted.h|#include "gui/controls/art.h"|1'
  'world/planted.cpp|#include "characters/npc.h"|0'
  'gui/planted.cpp|#include "screens/panel.h"|1'
  'gui/controls/planted.cpp|#include "screens/panels/panels.h"|1'
  'gui/planted.h|#include "world/map.h"|1'
  'gui/planted.cpp|#include "characters/npc.h"|1'
  'gui/planted.cpp|#include "game/layers.h"|1'
  'gui/controls/planted.cpp|#include "engine/display/ddraw.h"|0'
  'screens/planted.cpp|#include "gui/controls/window.h"|0'
  'screens/planted.cpp|#include "game/layers.h"|0'
  'characters/planted.cpp|#include "platform/files.h"|0'
  'ombrel/planted.cpp|#include "engine/data/file.h"|1'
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
planted_check check-layers "$1" "${cases[@]}"
