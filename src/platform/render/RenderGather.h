#pragma once
#include "platform/render/DrawList.h"
#include "platform/scene/Forward.h"

namespace platform {

// Starts the frame's draw list: clears every list of `out` (keeping their memory) and fills the 3D part
// from the scene: screen size, the main camera (view, projection, clear colour; a default view when there
// is none), one mesh draw per visible renderer with its first material (further materials add a pass only
// when transparent, since an opaque pass over the same primitive would hide the one before), a billboard
// per live particle and a line per visible line renderer of two or more points. The interface is appended
// afterwards by its own gatherer.
void GatherScene(Scene& scene, DrawList& out);

} // namespace platform
