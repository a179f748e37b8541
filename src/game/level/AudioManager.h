#pragma once
#include "game/level/Sound.h"
#include "platform/core/Random.h"
#include "platform/scene/Component.h"
#include <string>
#include <vector>

// The scene's named sound cues: played, stopped and faded by name, each at its own volume times the
// player's sound volume, and the background music switched between its two tracks.
class AudioManager : public platform::Component {
public:
    // Authored.
    std::vector<Sound> sounds;
    // Starts one of the two background tracks at start-up.
    bool playBackgroundOnStart = false;

    std::string currentBackground;

    // The scene's manager, for cues of the battle; nullptr when the scene has none.
    static AudioManager* Instance();
    // Plays a cue of the scene's manager, when there is one.
    static void PlayCue(const std::string& name);

    void Awake() override;
    void Start() override;

    void Play(const std::string& name);
    void Stop(const std::string& name);
    void FadeIn(const std::string& name);
    void FadeOut(const std::string& name);
    void setBackgroundSound(bool isDefault, const std::string& name);
    void ChangeVolume();
    platform::Routine fadeIn(Sound& s);
    platform::Routine fadeOut(Sound& s);

    // The first cue with that name; nullptr for none.
    Sound* Find(const std::string& name);

private:
    // The music's own draws, seeded from the run's seed and the scene, so that which track plays never
    // changes the battle's random sequence.
    platform::Random musicRandom_;
};
