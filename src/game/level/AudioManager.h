#pragma once
#include "platform/scene/Component.h"
#include <string>
#include <vector>

// The scene's audio cues. This first cut records the cues asked for by name; their sources, volumes and
// fades come with the audio cues' own change.
class AudioManager : public platform::Component {
public:
    std::vector<std::string> played;
    void Play(const std::string& name) { played.push_back(name); }
};
