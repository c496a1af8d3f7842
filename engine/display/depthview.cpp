/*
 * Defines the single shared depth view, whose three pointers start null.
 */
#include "engine/display/depthview.h"

TDepthView g_DepthView;
