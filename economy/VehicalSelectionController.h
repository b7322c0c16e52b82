#pragma once
// VehicalSelectionController: the garage carousel. One vehicle of `vehicals`
// stands in the middle (`centerPos`), the ones before it wait at `leftPos`,
// the ones after it at `rightPos`; next and back slide the row by one over
// `vehicalMovingSpeed` seconds (UI tween, unscaled time), stopping at both
// ends. Select marks the vehicle in the middle as the chosen one; the choice
// lives in this component while the menu scene does (the shop hands the
// vehicle to the game, not this screen).
//
// Invariant after every operation: 0 <= vehicalIndex <= count - 1, `backBtn`
// shows exactly when vehicalIndex > 0, `nextBtn` exactly when vehicalIndex <
// count - 1, and exactly one of SelectBtn / SelectedBtn shows.
//
// `captions` (optional, one per vehicle: name and price) is written to
// `caption` for the vehicle in the middle.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class Text;

class VehicalSelectionController : public Component {
  public:
    std::vector<Ref<GameObject>> vehicals;
    Ref<GameObject> backBtn;
    Ref<GameObject> nextBtn;
    Ref<GameObject> SelectBtn;
    Ref<GameObject> SelectedBtn;
    Ref<GameObject> rightPos;
    Ref<GameObject> centerPos;
    Ref<GameObject> leftPos;
    float vehicalMovingSpeed = 0.5f;  // seconds per slide
    int vehicalIndex = 0;             // vehicle in the middle
    int selectedVehical = 0;          // chosen vehicle
    std::vector<std::string> captions;
    Ref<Text> caption;

    void nextBtnClick();
    void backBtnClick();
    void selectVehical();
    void openGameModes();
    void openTrackSelection();
    void setSelectionBtns(bool isSelected);
    void checkAndEnableSelectionBtn();

    void OnEnable() override;

    static void Register();

  private:
    int Count() const { return static_cast<int>(vehicals.size()); }
    void Slide(int index, const Ref<GameObject>& spot);
    void WriteCaption();
};

}  // namespace cd
