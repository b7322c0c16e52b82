#pragma once
// Transform: the placement of one GameObject and its place in the hierarchy.
// Local values are stored; world values are derived through the parents.
// Every change bumps the version of the transform and of its descendants, so
// systems that mirror placements (physics bodies) can tell a teleport from
// their own writes. A descendant's version is bumped when it is next read,
// not at the change (a walker's rig of bones is moved with it every physics
// step and read far less often). World values are kept from one read to the
// next while the version stays (worked out the same way each time, so they
// read the same).
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace cd {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local placement (relative to the parent).
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }

    // World placement.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    Matrix4 localMatrix() const;
    Matrix4 localToWorldMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 InverseTransformDirection(const Vector3& d) const {
        return glm::inverse(rotation()) * d;
    }

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    // Rotates by Euler degrees about the local axes.
    void Rotate(const Vector3& eulerDegrees) {
        SetLocalRotation(localRotation_ * math::Euler(eulerDegrees));
    }
    void LookAt(const Vector3& worldTarget, const Vector3& up = {0, 1, 0});

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a slash path of child names ("Wheels/FL").
    Transform* Find(std::string_view path) const;
    Transform* root();
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform* other) const;

    // Differs from every value it had before whenever this transform or one
    // above it changed since.
    unsigned version() const {
        if (behind_) CatchUp();
        return version_;
    }
    // Grows with every change of any transform (all worlds): mirrors that
    // find it unchanged since they last looked need not look at each one.
    static unsigned long long changes() { return changes_; }

  private:
    friend class GameObject;
    friend class World;
    void Touch();
    // Marks this transform and its descendants behind, stopping at those
    // already behind (whose descendants are behind too).
    void FallBehind();
    // Bumps the version of this transform and of the transforms above it that
    // are behind (they sit in an unbroken run above it), and clears them.
    void CatchUp() const;
    // Forgets the kept world values of this transform and its descendants
    // (for a parent link cut without a change of version).
    void ForgetWorld();
    // Whether the kept world rotation is good for the current version (no
    // transform above changed since).
    bool RotationKept() const;

    GameObject* owner_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable unsigned version_ = 0;
    // A transform above changed since version_ was last read. Whenever a
    // transform is behind, so is every descendant of it.
    mutable bool behind_ = false;
    // World values as of a version, worked out on first read.
    mutable Matrix4 worldMatrix_{1.f}, inverseMatrix_{1.f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable unsigned matrixVersion_ = 0, inverseVersion_ = 0, rotationVersion_ = 0;
    mutable bool matrixKnown_ = false, inverseKnown_ = false, rotationKnown_ = false;
    static inline unsigned long long changes_ = 0;
};

}  // namespace cd
