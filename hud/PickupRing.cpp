/*
 * Runs the ring each frame from what the HUD's vehicle handler reports, keeping only a timer and
 * the fill. Update checks the conditions for showing and leaves through Hide when one fails;
 * otherwise it projects the zone to the screen, advances the timer and writes the anchor and fill.
 * Hide clears the timer, so each showing starts from an empty ring.
 */
#include "hud/PickupRing.h"

#include <algorithm>

#include "hud/GamePlayUIManager.h"
#include "missions/VehicleTriggerHandler.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cd {

void PickupRing::Hide() {
    seconds_ = 0;
    fill_ = 0;
    if (GameObject* r = ring.get(); r && r->activeSelf()) r->SetActive(false);
}

void PickupRing::Update() {
    GameObject* r = ring.get();
    const GamePlayUIManager* ui = GamePlayUIManager::instance;
    const VehicleTriggerHandler* vehicle = ui ? ui->vTH.get() : nullptr;
    GameObject* zone = vehicle && vehicle->passengerFlag ? vehicle->pickupZone.get() : nullptr;
    if (!r || !zone || !zone->activeInHierarchy()) return Hide();

    // Where the zone shows on screen: the ring's anchor follows it, as a
    // fraction of the canvas, so it sits right at any window size.
    const Camera* camera = Camera::main();
    if (!camera) return Hide();
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const RenderCamera view = camera->View(aspect);
    const Vector3 above = zone->transform().position() + Vector3(0, height, 0);
    const glm::vec4 clip = view.projection * view.view * glm::vec4(above, 1);
    // This comes before the divide below, because a negative w would mirror the point onto the
    // screen and zero cannot be divided by.
    if (clip.w <= 0) return Hide();
    // Maps -1..1 to 0..1: the middle of the view gives 0.5, its right edge 1.
    const Vector2 anchor(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f);

    seconds_ += Time::deltaTime;
    // With three seconds to board, 1.5 s gives 0.5.
    fill_ = std::clamp(seconds_ / VehicleTriggerHandler::kPickupSeconds, 0.f, 1.f);
    if (!r->activeSelf()) r->SetActive(true);
    if (auto* rect = r->GetComponent<RectTransform>()) rect->anchorMin = rect->anchorMax = anchor;
    if (auto* image = r->GetComponent<Image>()) image->fillAmount = fill_;
}

void PickupRing::Register() {
    TypeRegistry::Get()
        .Component<PickupRing>("PickupRing")
        .Field("ring", &PickupRing::ring)
        .Field("height", &PickupRing::height);
}

}  // namespace cd
