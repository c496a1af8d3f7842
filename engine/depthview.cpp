/*
 * Defines the single process-wide TDepthView that other files share.
 */
#include "engine/depthview.h"

TDepthView g_DepthView;
