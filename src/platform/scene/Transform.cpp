/*
 * Keeps a local pose and works out the world pose on demand. Setters turn world input into local
 * values through the parent and end in MarkDirty, which invalidates the subtree; position,
 * rotation and matrix reads go through UpdateCache. Parent and child links are plain pointers that
 * SetParent and Detach change on both sides together. A root has no parent list to stand in, so
 * its sibling order is left to the scene.
 */
#include "platform/scene/Transform.h"
#include "platform/scene/Scene.h"
#include <algorithm>

namespace platform {

void Transform::MarkDirty() {
    ++version_;
    // Moving a parent twice with no read in between marks its children only once.
    versionSeen_ = false;
    owner_->scene().NoteTransformChanged(*this);
    dirty_ = true;
    // A child that is still dirty and whose version nobody has read since it changed needs no new mark:
    // its subtree is dirty too, and whoever looks next sees a version that moved and reads fresh poses.
    for (Transform* c : children_)
        if (!c->dirty_ || c->versionSeen_) c->MarkDirty();
}

namespace {
Matrix4x4 Expand(const float rows[4][3]) {
    Matrix4x4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            m.m[c][r] = rows[c][r];
    return m; // the last row stays 0 0 0 1, as every product of poses has it
}
void Store(const Matrix4x4& m, float rows[4][3]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            rows[c][r] = m.m[c][r];
}
} // namespace

// Recursion brings the parents up to date first, so a clean transform has clean ancestors.
// Rotation is cached apart from the matrix, where it is mixed with scale, and is normalized again
// so rounding does not build up along a deep chain.
void Transform::UpdateCache() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateCache();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
        Store(Expand(parent_->world_) * Matrix4x4::TRS(localPosition_, localRotation_, localScale_), world_);
    } else {
        worldRotation_ = localRotation_;
        Store(Matrix4x4::TRS(localPosition_, localRotation_, localScale_), world_);
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = p;
    localRotation_ = q.Normalized();
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateCache();
    return {world_[3][0], world_[3][1], world_[3][2]}; // exactly the position, also for a root
}
Quaternion Transform::rotation() const {
    UpdateCache();
    return worldRotation_;
}
Matrix4x4 Transform::localToWorldMatrix() const {
    UpdateCache();
    return Expand(world_);
}

// Multiplies the local scales up the chain and ignores rotation: 2 under 3 under 0.5 gives 3.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}
void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to get the
    // local one back.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).Normalized();
    MarkDirty();
}
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).Normalized();
    MarkDirty();
}

void Transform::Translate(Vector3 v, Space space) {
    // The offset is turned but not scaled, so a Self move covers the length of v in world units
    // even under a scaled parent.
    SetPosition(position() + (space == Space::Self ? rotation() * v : v));
}
void Transform::Rotate(Vector3 e, Space space) {
    Quaternion q = Quaternion::Euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}
void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - position();
    // A target at this very position gives no direction, so the rotation is kept.
    if (d.SqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(d, up));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Only cuts the two links; marking the pose dirty and telling the scene are not done here.
void Transform::Detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return; // would make a cycle
    // The world pose has to be read while the old parent is still linked, since these getters work
    // through parent_.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    Detach();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * wr : wr).Normalized();
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 3 gives local 2. An axis the parent flattens to 0
        // gets 0 instead of a division by zero.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
    }
    MarkDirty();
    // Links and pose are final before the scene is told, and the active flag is compared last, so
    // callbacks it sets off find the object in its new place.
    owner_->scene().OnParentChanged(*owner_);
    owner_->OnHierarchyActiveMaybeChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->scene().RootIndexOf(*owner_);
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_->scene().SetRootIndex(*owner_, index);
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts the list without this transform: in A, B, C, moving A to 1 gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Far beyond a real child count, so under a parent it is clamped to the end.
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    // Without a slash the length is npos, which takes the whole path as the name.
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // A failed branch does not end the search: of two children named Body, the second is tried
        // when the first has no Gun.
        if (Transform* r = c->Find(path.substr(slash + 1))) return r;
    }
    return nullptr;
}

} // namespace platform
