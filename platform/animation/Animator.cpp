/*
 * Each LateUpdate advances the state's clocks, stores what the pose depends on in at_ and marks
 * pose_ stale. Materialize turns that into a pose when it is needed, and ApplyPose writes it to
 * the bones found in Awake. Play, Awake and a finished state all change state through Enter, which
 * sets up the blend. Entry points call Resolve first, because def_ and current_ point into a
 * controller looked up by name.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {

// Searches depth first and leaves out `g` itself. With duplicate names, a match deep under an
// earlier child wins over a later child.
GameObject* FindDescendant(GameObject* g, std::string_view name) {
    for (int i = 0; i < g->childCount(); ++i) {
        GameObject* c = g->GetChild(i);
        if (c->name == name) return c;
        if (GameObject* d = FindDescendant(c, name)) return d;
    }
    return nullptr;
}

}  // namespace

bool Animator::posing = true;
bool Animator::onlyInView = false;

namespace {

// A rig counts as seen when a sphere this wide about a point this far above
// its object touches a drawing camera's view: wide enough for a fall or a
// spin, and for a camera that moves later in the frame.
constexpr float kRigRadius = 3.f;
constexpr float kRigCentreHeight = 1.f;

// The planes of the drawing cameras' views, worked out once a frame.
struct Views {
    long long frame = -1;
    std::vector<std::array<Vector4, 6>> planes;

    // The first caller in a frame does the work for every Animator, so a camera moved after that
    // counts from the next frame.
    void Update() {
        if (frame == Time::frameCount) return;
        frame = Time::frameCount;
        planes.clear();
        for (const Camera* c : Camera::Drawing()) {
            const float w = static_cast<float>(Screen::width()) * c->rect.z;
            const float h = static_cast<float>(Screen::height()) * c->rect.w;
            const RenderCamera v = c->View(h > 0 ? w / h : 1.f);
            const Matrix4 m = v.projection * v.view;
            // glm stores columns, so m[col][i] gathers row i. A point is in view when -w <= x <=
            // w, and likewise for y and z, so each sum or difference with row 3 is a plane that is
            // positive inside.
            auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
            const Vector4 raw[6] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                    row(3) - row(1), row(3) + row(2), row(3) - row(2)};
            std::array<Vector4, 6> p;
            for (int i = 0; i < 6; ++i) {
                // Scaling the normal to unit length makes dot + p.w a distance in world units,
                // which Touch can compare with a radius.
                const float len = glm::length(Vector3(raw[i]));
                p[static_cast<size_t>(i)] = len > 0 ? raw[i] / len : raw[i];
            }
            planes.push_back(p);
        }
    }
    // The sphere is out only when it lies wholly behind one plane: with radius 3, a centre 2 units
    // outside gives -2 and still counts. With no drawing camera nothing is touched.
    bool Touch(const Vector3& centre, float radius) const {
        for (const auto& view : planes) {
            bool inside = true;
            for (const Vector4& p : view)
                if (glm::dot(Vector3(p), centre) + p.w < -radius) {
                    inside = false;
                    break;
                }
            if (inside) return true;
        }
        return false;
    }
};

}  // namespace

bool Animator::InView() const {
    static Views views;
    views.Update();
    return views.Touch(transform().position() + Vector3(0, kRigCentreHeight, 0), kRigRadius);
}

const AnimatorController* Animator::controllerDef() {
    Resolve();
    return def_;
}

// The lookup is cached by name, so assigning `controller` takes effect at the next call. A failed
// lookup is tried again on every call but warned about once per Animator.
bool Animator::Resolve() {
    if (def_ && resolvedName_ == controller) return true;
    def_ = AnimatorController::Find(controller);
    resolvedName_ = controller;
    current_ = nullptr;
    if (!def_) {
        if (!warnedController_)
            DevLog::Warning("Animator on '" + gameObject()->name + "': no controller '" +
                            controller + "'");
        warnedController_ = true;
        return false;
    }
    // Only missing parameters are added, so values already held survive a change of controller.
    for (const auto& p : def_->parameters)
        if (std::none_of(params_.begin(), params_.end(),
                         [&](const auto& q) { return q.first == p.first; }))
            params_.push_back(p);
    // State pointers belong to one controller, so the state is found again by name. If the new
    // controller lacks it, current_ stays null and LateUpdate does nothing until another state is
    // played.
    if (!state_.empty()) current_ = def_->FindState(state_);
    return true;
}

void Animator::Awake() {
    FindBones();
    if (!Resolve()) return;
    // A state played before waking wins over the entry state.
    if (!state_.empty()) return;
    const std::string& first = entryState.empty() ? def_->entryState : entryState;
    if (const AnimatorState* entry = def_->FindState(first))
        Enter(*entry, false);
    else
        DevLog::Warning("Animator on '" + gameObject()->name + "': no entry state '" + first +
                        "' in controller '" + def_->name + "'");
}

bool Animator::Play(const std::string& state) {
    if (!Resolve()) return false;
    const AnimatorState* s = def_->FindState(state);
    if (!s) {
        DevLog::Warning("Animator on '" + gameObject()->name + "': no state '" + state +
                        "' in controller '" + def_->name + "'");
        return false;
    }
    Enter(*s, s != current_);
    ++playCount;
    return true;
}

void Animator::Enter(const AnimatorState& s, bool blend) {
    if (blend && bonesFound_ && transitionTime > 0) {
        // Must come before blendFrom_ is overwritten, since a stale pose may itself be a blend
        // from it. A transition cut short thus continues from the mixed pose.
        Materialize();
        blendFrom_ = pose_;
        blendLeft_ = transitionTime;
    } else if (&s == current_) {
        // A restart keeps a running transition going rather than snapping.
    } else {
        blendLeft_ = 0;
    }
    current_ = &s;
    state_ = s.name;
    // phase_ is left running, so repeating motions do not jump back to the start of their cycle.
    stateTime_ = 0;
}

void Animator::SetFloat(const std::string& parameter, float value) {
    for (auto& p : params_)
        if (p.first == parameter) {
            p.second = value;
            return;
        }
    // A name the controller does not declare is kept (a script may read it),
    // but it is most likely a typo: say so once.
    Resolve();
    if (def_ && !def_->HasParameter(parameter) &&
        std::find(warnedParams_.begin(), warnedParams_.end(), parameter) == warnedParams_.end()) {
        warnedParams_.push_back(parameter);
        DevLog::Warning("Animator on '" + gameObject()->name + "': controller '" + def_->name +
                        "' has no parameter '" + parameter + "'");
    }
    params_.emplace_back(parameter, value);
}

float Animator::GetFloat(const std::string& parameter) const {
    for (const auto& p : params_)
        if (p.first == parameter) return p.second;
    return 0.f;
}

// Takes the bones' present placement as rest, so it has to run before any pose is written; on a
// posed rig the offsets would add up.
void Animator::FindBones() {
    bonesFound_ = false;
    for (int i = 0; i < kBoneCount; ++i) {
        BoneSlot& slot = bones_[i];
        GameObject* b = FindDescendant(gameObject(), HumanoidPose::BoneName(static_cast<Bone>(i)));
        slot.object.reset(b);
        slot.written = false;
        if (!b) continue;
        slot.restPosition = b->transform().localPosition();
        slot.restRotation = b->transform().localRotation();
        bonesFound_ = true;
    }
}

void Animator::LateUpdate() {
    if (!Resolve() || !current_) return;
    const float dt = Time::deltaTime * speed;
    const AnimatorState& s = *current_;
    const float scale = s.speedParameter.empty() ? 1.f : math::Clamp01(GetFloat(s.speedParameter));

    stateTime_ += dt;
    phase_ += dt * HumanoidPose::CycleRate(s.motion, scale);
    // Whole cycles are taken off, so the place within the cycle stays: 1000.25 becomes 0.25.
    if (phase_ > 1000.f) phase_ -= 1000.f;  // keeps the clock's precision
    if (blendLeft_ > 0) blendLeft_ = std::max(blendLeft_ - dt, 0.f);

    at_.motion = s.motion;
    at_.stateTime = stateTime_;
    at_.length = s.length;
    at_.phase = phase_;
    at_.scale = scale;
    at_.blending = blendLeft_ > 0 && transitionTime > 0;
    // With transitionTime 0.15 and 0.05 s left, this is 1 - 0.05 / 0.15, about 0.67 of the way to
    // the new state.
    at_.blend = at_.blending ? 1 - blendLeft_ / transitionTime : 1;
    poseStale_ = true;
    // The clocks above have already moved on, so a rig coming into view takes up its current pose
    // rather than the one it left off at. The hand-over below runs either way.
    if (posing && (!onlyInView || InView())) {
        Materialize();
        ApplyPose();
    }

    // A finished non-looping state hands over to its next state.
    if (!s.loop && stateTime_ >= s.length && !s.next.empty())
        if (const AnimatorState* n = def_->FindState(s.next)) Enter(*n, true);
}

// Reads only at_ and blendFrom_, never the live clocks, so a late call gives the same pose as one
// made in LateUpdate.
void Animator::Materialize() const {
    if (!poseStale_) return;
    poseStale_ = false;
    const HumanoidPose target =
        HumanoidPose::Evaluate(at_.motion, at_.stateTime, at_.length, at_.phase, at_.scale);
    pose_ = at_.blending ? HumanoidPose::Blend(blendFrom_, target, at_.blend) : target;
}

void Animator::ApplyPose() {
    if (!bonesFound_) return;
    // Only what changed is written: every write re-stamps the bone's whole
    // subtree of meshes, and a held pose (a fall, a stance) changes nothing.
    for (int i = 0; i < kBoneCount; ++i) {
        BoneSlot& slot = bones_[i];
        GameObject* b = slot.object.get();
        if (!b) continue;
        const BoneOffset& o = pose_.bones[i];
        Transform& t = b->transform();
        // The comparison is with the last offset written, not with the transform, so a bone moved
        // by other code stays moved until its offset changes.
        if (!slot.written || o.position != slot.applied.position)
            t.SetLocalPosition(slot.restPosition + o.position);
        // The offset is multiplied on the right, so it turns the bone about its own rest axes.
        if (!slot.written || o.euler != slot.applied.euler)
            t.SetLocalRotation(slot.restRotation * math::Euler(o.euler));
        slot.applied = o;
        slot.written = true;
    }
}

void Animator::Register() {
    TypeRegistry::Get()
        .Component<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("entryState", &Animator::entryState)
        .Field("speed", &Animator::speed)
        .Field("transitionTime", &Animator::transitionTime)
        .Field("playCount", &Animator::playCount)
        .Property<std::string>(
            "currentState", [](Animator& a) { return a.currentState(); },
            [](Animator& a, const std::string& s) { a.Play(s); })
        .Method("Play", &Animator::Play)
        .Method("SetFloat", &Animator::SetFloat)
        .Method("GetFloat", &Animator::GetFloat)
        .Method("stateTime", &Animator::stateTime);
}

}  // namespace cd
