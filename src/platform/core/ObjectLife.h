#pragma once

namespace platform {

// Shared liveness of an engine object: stays readable after the object is gone, so handles (and the
// routines an object owns) can tell.
struct ObjectLife {
    bool alive = true;
};

} // namespace platform
