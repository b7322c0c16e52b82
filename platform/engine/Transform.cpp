/*
 * Keeps local placements and works out world ones on demand by walking up the parent links. A
 * setter stores local values and then calls Touch, which bumps this transform's version and marks
 * its descendants behind; a descendant catches up when its version is next read. The kept matrix,
 * inverse and rotation carry the version they were worked out for, so a mismatch means working
 * them out again. World setters convert into the parent's space and store the result as local
 * values.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/GameObject.h"

namespace cd {

void Transform::Touch() {
    ++version_;
    ++changes_;
    for (auto* c : children_)
        c->FallBehind();
}

// Repeated moves of a parent stay cheap: once its children are behind, the walk ends at them until
// one is read.
void Transform::FallBehind() {
    if (behind_) return;
    behind_ = true;
    for (auto* c : children_)
        c->FallBehind();
}

// Clears only the run from here upward; other branches stay behind and bump when they are read.
// Stopping at the first transform that is not behind is enough, since nothing above it can be
// behind either.
void Transform::CatchUp() const {
    for (const Transform* t = this; t && t->behind_; t = t->parent_) {
        ++t->version_;
        t->behind_ = false;
    }
}

bool Transform::RotationKept() const {
    return rotationKnown_ && !behind_ && rotationVersion_ == version_;
}

void Transform::SetLocalPosition(const Vector3& p) {
    // The world rotation comes from the local rotations alone: a kept one
    // stays good.
    const bool rotationStays = RotationKept();
    localPosition_ = p;
    Touch();
    // With version_ and rotationVersion_ both 7, Touch makes version_ 8 and the stamp follows to
    // 8, so rotation() still answers from the kept value. RotationKept has to be asked before
    // Touch, which would turn it false.
    if (rotationStays) rotationVersion_ = version_;
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

// Scaling the rotation's columns and putting the position in the fourth gives translation *
// rotation * scale: a point is scaled first, then turned, then moved.
Matrix4 Transform::localMatrix() const {
    Matrix4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = Vector4(localPosition_, 1.f);
    return m;
}

void Transform::ForgetWorld() {
    matrixKnown_ = inverseKnown_ = rotationKnown_ = false;
    for (auto* c : children_)
        c->ForgetWorld();
}

Matrix4 Transform::localToWorldMatrix() const {
    const unsigned v = version();
    if (matrixKnown_ && matrixVersion_ == v) return worldMatrix_;
    Matrix4 m = localMatrix();
    // Parents multiply from the left, so a point passes through this transform's own matrix first
    // and the root's last.
    for (const Transform* p = parent_; p; p = p->parent_)
        m = p->localMatrix() * m;
    worldMatrix_ = m;
    matrixVersion_ = v;
    matrixKnown_ = true;
    return m;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
    const unsigned v = version();
    if (rotationKnown_ && rotationVersion_ == v) return worldRotation_;
    Quaternion q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    worldRotation_ = q;
    rotationVersion_ = v;
    rotationKnown_ = true;
    return q;
}

// Multiplies axis by axis and ignores rotations, so below a turned parent with uneven scale the
// result is an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const unsigned v = version();
    if (!inverseKnown_ || inverseVersion_ != v) {
        inverseMatrix_ = glm::inverse(localToWorldMatrix());
        inverseVersion_ = v;
        inverseKnown_ = true;
    }
    return Vector3(inverseMatrix_ * Vector4(p, 1.f));
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // A kept world rotation stays good when the local rotation comes out the
    // same to the bit (a walker keeps its heading for many steps).
    const bool kept = RotationKept();
    const Quaternion before = localRotation_;
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    Touch();
    if (kept && std::memcmp(&before, &localRotation_, sizeof before) == 0)
        rotationVersion_ = version_;
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    const Vector3 d = worldTarget - position();
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // The world pose is read before the link changes, since afterwards the old parents can no
    // longer be reached. Scale is not compensated: localScale_ stays, so the world scale may
    // change.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (parent_->behind_) FallBehind();  // what is below one behind is behind
    }
    GameObject::ShapeChanged();
    if (worldPositionStays) {
        SetPositionAndRotation(wp, wr);
    } else {
        Touch();
    }
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes the first child of a matching name at each level and does not back up: with two children
// named Wheels and FL only under the second, "Wheels/FL" gives null. An empty path gives this
// transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// A transform counts as a child of itself; a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace cd
