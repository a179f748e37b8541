/*
 * Changes single components of a transform's position or scale, and trims its children. Each
 * setter reads the whole vector, replaces one component through VectorExtensions and writes the
 * vector back. ClearChildren detaches children one by one before destroying them.
 */
#include "shared/helpers/NodeExtensions.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "shared/helpers/VectorExtensions.h"
#include <algorithm>

namespace Keldo::Helpers {

using platform::Transform;
using V = VectorExtensions;

void NodeExtensions::SetPosX(Transform& t, float x) {
    t.SetPosition(V::SetX(t.position(), x));
}
void NodeExtensions::SetPosY(Transform& t, float y) {
    t.SetPosition(V::SetY(t.position(), y));
}
void NodeExtensions::SetPosZ(Transform& t, float z) {
    t.SetPosition(V::SetZ(t.position(), z));
}

void NodeExtensions::SetLocalPosX(Transform& t, float x) {
    t.SetLocalPosition(V::SetX(t.localPosition(), x));
}
void NodeExtensions::SetLocalPosY(Transform& t, float y) {
    t.SetLocalPosition(V::SetY(t.localPosition(), y));
}
void NodeExtensions::SetLocalPosZ(Transform& t, float z) {
    t.SetLocalPosition(V::SetZ(t.localPosition(), z));
}

void NodeExtensions::SetScaleX(Transform& t, float x) {
    t.SetLocalScale(V::SetX(t.localScale(), x));
}
void NodeExtensions::SetScaleY(Transform& t, float y) {
    t.SetLocalScale(V::SetY(t.localScale(), y));
}
void NodeExtensions::SetScaleZ(Transform& t, float z) {
    t.SetLocalScale(V::SetZ(t.localScale(), z));
}

void NodeExtensions::ClearChildren(Transform& t, int remainingChildCount, bool fromTop, bool clearImmidiate) {
    // A negative count keeps none, like 0.
    remainingChildCount = std::max(remainingChildCount, 0);
    // The count is read afresh on each pass. With 5 children, remainingChildCount = 2 and fromTop,
    // the child at index 0 goes three times and the last two stay.
    while (t.childCount() > remainingChildCount) {
        Transform& child = t.GetChild(fromTop ? 0 : t.childCount() - 1);
        platform::SceneObject& obj = child.sceneObject();
        // A child of an inactive node would wake up as a root for the rest of its last frame.
        if (!t.sceneObject().activeInHierarchy()) obj.SetActive(false);
        // Must come before the destroy: a deferred Destroy leaves the object in place until the
        // frame ends, so without detaching, childCount would not drop and the loop would not
        // finish.
        child.SetParent(nullptr);
        if (clearImmidiate)
            obj.scene().DestroyImmediate(obj);
        else
            obj.scene().Destroy(obj);
    }
}

} // namespace Keldo::Helpers
