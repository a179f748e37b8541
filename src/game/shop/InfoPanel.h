#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/ui/TextLabel.h"
#include <string>
#include <vector>

// A titled description with two level lines, the level before and after (scene singleton). The card
// collection shows it when the pack level grows.
class InfoPanel : public platform::Behaviour {
public:
    struct Info {
        std::string label;
        std::string description;
    };

    bool started = false;
    std::vector<Info> infos;
    platform::Ref<platform::SceneObject> panel;
    platform::Ref<platform::TextLabel> labelText, descriptionText;
    platform::Ref<platform::TextLabel> levelFromText, levelToText;

    // The registered panel; found in the scene, inactive objects included, when none is.
    static InfoPanel* GetInstance();

    bool ByPassTutorialLimitation() const { return byPassTutorialLimitation_; }
    void SetByPassTutorialLimitation(bool value) { byPassTutorialLimitation_ = value; }

    void Awake() override;
    // Shows entry i with "Level {from}" and "Level {to}"; an index without an entry is logged and ignored.
    void ShowPanel(int i, int from, int to);
    void OnTutorialStarted();
    // Bound to the panel's close control.
    void Hide();
    bool IsShown() const;

private:
    bool byPassTutorialLimitation_ = false;
};
