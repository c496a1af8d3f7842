// Whether the debug log holds a text: for the test programs that link the engine.
#pragma once

#include <string>

#include "engine/shell/debuglog.h"

namespace testing_support {

inline bool LogHas(const std::string& text) { return DebugLogText().find(text) != std::string::npos; }

}  // namespace testing_support
