#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class FlagController;

// The end-of-animation hook of a flag animation: reopens the flag group and hides itself.
class FlagAnimController : public platform::Component {
public:
    platform::Ref<FlagController> flagManager;

    void Start() override;
    void CloseFlag();
};
