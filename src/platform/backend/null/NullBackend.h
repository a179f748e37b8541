#pragma once
#include "platform/scene/Backend.h"

namespace platform {

// Frames of exactly 1/60 s and no output: headless runs and tests.
class NullBackend : public Backend {
public:
    double FrameSeconds() override { return 1.0 / 60.0; }
};

} // namespace platform
