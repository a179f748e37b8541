#pragma once
#include "platform/scene/Behaviour.h"

// Puts its renderer's materials in the queue drawn after masks, so a mask in front can hide them.
class MaskableObject : public platform::Behaviour {
public:
    static constexpr int kMaskedQueue = 3002;

    bool skinned = false; // authored: the mesh is a skinned figure

    void Start() override;
};
