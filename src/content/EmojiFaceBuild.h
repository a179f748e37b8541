#pragma once
#include "platform/scene/Scene.h"

namespace content {

// The faces of the result panels, drawn from the interface's shapes (a font's emoticons read as
// punctuation, and no font on every system has emoji).
enum class Face { Smile, Laugh, StarEyes, Frown, Tear, Cry };

// A face about 210 units across, centred on `parent`, hidden until the panel picks it.
void BuildFace(platform::Scene& s, platform::Transform& parent, const char* name, Face face);

} // namespace content
