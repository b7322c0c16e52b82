/*
 * Slides a row of vehicles past a centre spot and tracks two indices, vehicalIndex for the vehicle
 * on show and selectedVehical for the chosen one. Enabling the screen sets the first from the
 * second and places the whole row at once, so browsing without selecting is forgotten. Next and
 * back move just the two vehicles that change places, then update the select buttons, the caption
 * and the arrow at the end reached.
 */
#include "economy/VehicalSelectionController.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

namespace cd {
namespace {

void Show(const Ref<GameObject>& object, bool on) {
    if (GameObject* g = object.get()) g->SetActive(on);
}
// The position is local to the spot's parent, so a vehicle lands on the spot only if both parents
// share the same frame. A missing spot gives the local origin.
Vector3 SpotOf(const Ref<GameObject>& spot) {
    const GameObject* g = spot.get();
    return g ? g->transform().localPosition() : Vector3(0, 0, 0);
}

}  // namespace

void VehicalSelectionController::Slide(int index, const Ref<GameObject>& spot) {
    if (index < 0 || index >= Count()) return;
    // An empty slot skips only the movement; the callers still step vehicalIndex, so the row keeps
    // its numbering.
    GameObject* vehicle = vehicals[static_cast<size_t>(index)].get();
    if (vehicle && World::Current())
        World::Current()->tweens().MoveLocal(vehicle, SpotOf(spot), vehicalMovingSpeed);
}

void VehicalSelectionController::OnEnable() {
    vehicalIndex = selectedVehical;
    // Starts with the arrows of the first vehicle, then corrects them. With three vehicles,
    // selecting index 1 shows both, while index 2 meets 2 >= 2 and hides next.
    Show(backBtn, false);
    Show(nextBtn, true);
    if (selectedVehical > 0) Show(backBtn, true);
    if (selectedVehical >= Count() - 1) Show(nextBtn, false);
    for (int i = 0; i < Count(); ++i) {
        GameObject* vehicle = vehicals[static_cast<size_t>(i)].get();
        if (!vehicle) continue;
        // With selectedVehical 1 in a row of four, vehicle 0 goes left, 1 to the centre, 2 and 3
        // to the right.
        const Ref<GameObject>& spot = i < selectedVehical    ? leftPos
                                      : i == selectedVehical ? centerPos
                                                             : rightPos;
        // At once: a duration of 0 also ends a slide still running.
        if (World::Current()) World::Current()->tweens().MoveLocal(vehicle, SpotOf(spot), 0);
    }
    setSelectionBtns(true);
    WriteCaption();
}

void VehicalSelectionController::nextBtnClick() {
    Show(backBtn, true);
    if (vehicalIndex >= Count() - 1) return;
    // The leaving vehicle must be slid before the index changes and the arriving one after it.
    // From index 1 of three, vehicle 1 goes left, 2 comes to the centre, and 2 >= 2 then hides the
    // next arrow.
    Slide(vehicalIndex, leftPos);
    ++vehicalIndex;
    Slide(vehicalIndex, centerPos);
    checkAndEnableSelectionBtn();
    WriteCaption();
    if (vehicalIndex >= Count() - 1) Show(nextBtn, false);
}

void VehicalSelectionController::backBtnClick() {
    Show(nextBtn, true);
    if (vehicalIndex < 1) return;
    // Mirrors the next step: from index 1, vehicle 1 goes right, 0 returns to the centre, and the
    // back arrow is hidden.
    Slide(vehicalIndex, rightPos);
    --vehicalIndex;
    Slide(vehicalIndex, centerPos);
    checkAndEnableSelectionBtn();
    WriteCaption();
    if (vehicalIndex <= 0) Show(backBtn, false);
}

void VehicalSelectionController::selectVehical() {
    // Nothing moves here, as the chosen vehicle already stands in the middle; the next OnEnable
    // starts from this index.
    selectedVehical = vehicalIndex;
    setSelectionBtns(true);
}

void VehicalSelectionController::openGameModes() {
    gameObject()->SetActive(false);
}

void VehicalSelectionController::openTrackSelection() {
    gameObject()->SetActive(false);
}

void VehicalSelectionController::setSelectionBtns(bool isSelected) {
    Show(SelectedBtn, isSelected);
    Show(SelectBtn, !isSelected);
}

void VehicalSelectionController::checkAndEnableSelectionBtn() {
    // Browsing back onto the chosen vehicle brings SelectedBtn back without a new click on select.
    setSelectionBtns(vehicalIndex == selectedVehical);
}

void VehicalSelectionController::WriteCaption() {
    // The captions are optional, so the index is checked against their own count and not the
    // row's; without an entry the label keeps its text.
    if (vehicalIndex < 0 || static_cast<size_t>(vehicalIndex) >= captions.size()) return;
    if (Text* t = caption.get()) t->text = captions[static_cast<size_t>(vehicalIndex)];
}

void VehicalSelectionController::Register() {
    TypeRegistry::Get()
        .Component<VehicalSelectionController>("VehicalSelectionController")
        .Field("vehicals", &VehicalSelectionController::vehicals)
        .Field("backBtn", &VehicalSelectionController::backBtn)
        .Field("nextBtn", &VehicalSelectionController::nextBtn)
        .Field("SelectBtn", &VehicalSelectionController::SelectBtn)
        .Field("SelectedBtn", &VehicalSelectionController::SelectedBtn)
        .Field("rightPos", &VehicalSelectionController::rightPos)
        .Field("centerPos", &VehicalSelectionController::centerPos)
        .Field("leftPos", &VehicalSelectionController::leftPos)
        .Field("vehicalMovingSpeed", &VehicalSelectionController::vehicalMovingSpeed)
        .Field("vehicalIndex", &VehicalSelectionController::vehicalIndex)
        .Field("selectedVehical", &VehicalSelectionController::selectedVehical)
        .Field("captions", &VehicalSelectionController::captions)
        .Field("caption", &VehicalSelectionController::caption)
        .Method("nextBtnClick", &VehicalSelectionController::nextBtnClick)
        .Method("backBtnClick", &VehicalSelectionController::backBtnClick)
        .Method("selectVehical", &VehicalSelectionController::selectVehical)
        .Method("openGameModes", &VehicalSelectionController::openGameModes)
        .Method("openTrackSelection", &VehicalSelectionController::openTrackSelection);
}

}  // namespace cd
