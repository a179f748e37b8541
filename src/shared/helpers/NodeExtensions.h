#pragma once

namespace platform {
class Transform;
}

namespace Keldo::Helpers {

// Scene-node conveniences: one component of a position or scale, and clearing children.
struct NodeExtensions {
    // World position.
    static void SetPosX(platform::Transform& t, float x);
    static void SetPosY(platform::Transform& t, float y);
    static void SetPosZ(platform::Transform& t, float z);
    static void SetLocalPosX(platform::Transform& t, float x);
    static void SetLocalPosY(platform::Transform& t, float y);
    static void SetLocalPosZ(platform::Transform& t, float z);
    // Local scale.
    static void SetScaleX(platform::Transform& t, float x);
    static void SetScaleY(platform::Transform& t, float y);
    static void SetScaleZ(platform::Transform& t, float z);

    // While t has more than remainingChildCount children: detaches the first (fromTop) or last child, so
    // the count drops at once, and destroys it now (clearImmidiate) or at the end of the frame. A negative
    // count counts as 0.
    static void ClearChildren(platform::Transform& t, int remainingChildCount = 0, bool fromTop = true,
                              bool clearImmidiate = false);
};

} // namespace Keldo::Helpers
