#pragma once
// Component: behaviour attached to a GameObject. Override the callbacks you
// need; all run on the main thread, in the frame order written at the top of
// platform/engine/World.h (World::Frame).
#include <array>
#include <cstdint>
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

    // Once, when the object is first active (at load, or at the activation
    // that first makes it active). Other objects of the same load may not
    // have woken yet: register yourself here, look others up in Start.
    virtual void Awake() {}
    // Each time the component becomes active and enabled (after Awake the
    // first time); pair what you hook up here with OnDisable.
    virtual void OnEnable() {}
    // Once, at the start of the frame after the component first became
    // active and enabled, before its first FixedUpdate and Update. Every
    // object of the scene has woken by now.
    virtual void Start() {}
    // Every fixed step (Time::fixedDeltaTime of scaled time), before the
    // physics step; none while Time::timeScale is 0.
    // The world stops calling the four per-frame callbacks below on a
    // component whose class leaves them empty: the empty ones tell it so at
    // their first call.
    virtual void FixedUpdate();
    // Once a frame after the fixed steps; read input and move things here.
    virtual void Update();
    // Once a frame after routines and tweens; cameras that follow others.
    virtual void LateUpdate();
    // Once a frame while drawing (also headless, without a window): UI
    // immediate-mode work only, no scene changes.
    virtual void OnGUI();
    // When the component stops being active and enabled (deactivation,
    // SetEnabled(false), destruction). Routines end with the object's
    // deactivation or destruction, not with SetEnabled(false).
    virtual void OnDisable() {}
    // At the end of the frame in which the object or component was
    // destroyed, after OnDisable; the last callback. Do not create objects.
    virtual void OnDestroy() {}
    // Once at exit, to every live component.
    virtual void OnApplicationQuit() {}
    // Trigger and collision calls, after the physics step of a fixed step:
    // Enter when an overlap starts, Stay each step it lasts, Exit when it
    // ends (also when either side is deactivated or destroyed). Objects may
    // be activated, deactivated or destroyed here; the pair lists are not
    // walked while they change.
    // Physics stops calling the ones a component's class leaves empty, as
    // the world does with the per-frame ones.
    virtual void OnTriggerEnter(Collider&);
    virtual void OnTriggerStay(Collider&);
    virtual void OnTriggerExit(Collider&);
    virtual void OnCollisionEnter(Collision&);

    // The contact callbacks, in the order above.
    enum ContactCall : std::uint8_t { kTriggerEnter, kTriggerStay, kTriggerExit, kCollisionEnter };
    // False once the call was found empty for this component's class.
    bool Hears(ContactCall call) const { return !(deaf_ >> call & 1u); }

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool callbacksOn_ = false;  // OnEnable delivered and not yet OnDisable
    bool pendingDestroy_ = false;
    // Slots in the World's callback lists (-1: not in that list), by
    // World::CallbackList.
    std::array<int, 5> listIndex_{-1, -1, -1, -1, -1};
    std::uint8_t idle_ = 0;  // per-frame callbacks found empty, one bit per list
    std::uint8_t deaf_ = 0;  // contact callbacks found empty, one bit per ContactCall
    void FoundIdle(int list);
};

}  // namespace cd

#include "platform/engine/GameObject.h"

namespace cd {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace cd
