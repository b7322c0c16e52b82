#include "platform/animation/AnimatorController.h"

#include <memory>

namespace cd {
namespace {

// Controllers live for the process; Animators keep pointers to them, so a
// replaced definition is updated in place rather than freed.
std::vector<std::unique_ptr<AnimatorController>>& Controllers() {
    static std::vector<std::unique_ptr<AnimatorController>> all;
    return all;
}

}  // namespace

const AnimatorState* AnimatorController::FindState(std::string_view state) const {
    for (const auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

bool AnimatorController::HasParameter(std::string_view parameter) const {
    for (const auto& p : parameters)
        if (p.first == parameter) return true;
    return false;
}

void AnimatorController::Define(AnimatorController controller) {
    for (auto& c : Controllers())
        if (c->name == controller.name) {
            *c = std::move(controller);
            return;
        }
    Controllers().push_back(std::make_unique<AnimatorController>(std::move(controller)));
}

const AnimatorController* AnimatorController::Find(std::string_view name) {
    for (const auto& c : Controllers())
        if (c->name == name) return c.get();
    return nullptr;
}

}  // namespace cd
