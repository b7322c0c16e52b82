#pragma once
// Component: behaviour attached to a GameObject. Override the callbacks you
// need; all run on the main loop in the frame order of Engine::Frame.
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace cd {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Registered type name ("GamePlayManager"), or the C++ name if unregistered.
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const;

    // Runs the routine now up to its first wait, then resumes it on the main
    // loop. Fails with an error line when the object is inactive. Returns an
    // id for StopCoroutine (0 when it did not start or already finished).
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool callbacksOn_ = false;  // OnEnable delivered and not yet OnDisable
    bool pendingDestroy_ = false;
    int listIndex_ = -1;  // slot in the World's update list
};

}  // namespace cd

#include "platform/engine/GameObject.h"

namespace cd {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace cd
