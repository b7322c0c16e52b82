/*
 * Runs the mechanics that belong to a single level: staged parking, the cut scene and the intro of
 * level index 6. Start arms the parking state and prepares the bays, then Update polls
 * ParkingCheck, a static counter that is set back to 0 here but advanced elsewhere. When a stage
 * is reached, the code swaps the visible bay, writes the new bay into checkPoints[0] and re-aims
 * the guiding arrow, which reads that element, so the write has to come first. Cut scenes run as
 * routines on game time and finish by enabling the controls of playerType through SwitchControls.
 */
#include "core/LevelParams.h"

#include <string>

#include "missions/ArrowPointing.h"
#include "missions/VehicleTriggerHandler.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Time.h"
#include "platform/services/DevLog.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/FollowTargetCamera.h"
#include "platform/vehicles/MinimapMarker.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "state/Constants.h"
#include "state/GameModeParameters.h"
#include "state/GameplayHud.h"
#include "state/LevelData.h"

namespace cd {
namespace {

void SetOn(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace

// These four values are static, so this resets them for every LevelParams object at once, not for
// one level.
void LevelParams::ResetParkingState() {
    ParkingCheck = 0;
    onetimechk = false;
    Morecars_st = false;
    ParkingPoint_ST = false;
}

GameObject* LevelParams::Element(const std::vector<Ref<GameObject>>& list, size_t i,
                                 const char* what) {
    // An index past the end and an empty entry are treated alike: both are reported and give null,
    // so callers need a single null test.
    if (i < list.size() && list[i]) return list[i].get();
    LevelData::Missing("level '" + gameObject()->name + "' has no " + what + " " +
                       std::to_string(i));
    return nullptr;
}

void LevelParams::Awake() {
    ClaimInstance(this, instance, LevelRoute::current);
    const int L = Constants::currentLevel;
    // These are zero-based indices: 8 to 10 are the levels that the analytics events of
    // GamePlayManager number 9 to 11.
    if (L >= 8 && L <= 10)
        if (GameplayHud* ui = GameplayHud::current)
            SetOn(ui->ControlsPanel(ControlType::helicopter), true);
    Time::targetFrameRate = 300;
}

LevelParams::~LevelParams() {
    ReleaseInstance(this, instance, LevelRoute::current);
}

void LevelParams::Start() {
    if (Constants::currentLevel == 6) StartCoroutine(typingCour());
    if (Helicopter)
        if (FollowTargetCamera* camera = Helicam.get()) camera->Target = Helicop;
    // Arms the two-stage bay: ParkingPoint_ST true with ParkingCheck 0 means the first stage is
    // pending. Bay 1 is hidden until TwoStageBay brings it in.
    if (ParkingPoint) {
        ParkingPoint_ST = true;
        ParkingCheck = 0;
        SetOn(Element(extraparkings, 1, "extraparkings"), false);
    }
    if (Morecars) {
        GameObject* bay0 = Element(extraparkings, 0, "extraparkings");
        GameObject* bay1 = Element(extraparkings, 1, "extraparkings");
        GameObject* bay2 = Element(extraparkings, 2, "extraparkings");
        GameObject* car1 = Element(Cars, 1, "Cars");
        GameObject* car2 = Element(Cars, 2, "Cars");
        // Everything is looked up before anything is changed, so a level with a missing bay, car
        // or checkpoint is left as it was instead of half prepared.
        if (!bay0 || !bay1 || !bay2 || !car1 || !car2 || !HasFirstCheckPoint()) return;
        bay0->SetActive(true);
        bay1->SetActive(false);
        bay2->SetActive(false);
        // The second and third cars must not react to the player while the level's own vehicle is
        // being parked.
        TakeControl(car1);
        TakeControl(car2);
        Morecars_st = true;
        // Overwrites the checkpoint set in the level data; from here on element 0 stands for the
        // current bay.
        checkPoints[0] = bay0;
        ParkingCheck = 0;
        DevLog::Info("active 0");
    }
}

// TwoStageBay tests its own level flag, while ThreeCarChain does not and relies on the Morecars
// test here.
void LevelParams::Update() {
    TwoStageBay();
    if (Morecars) ThreeCarChain();
}

void LevelParams::TwoStageBay() {
    // ParkingCheck stays at 1 after the swap, so ParkingPoint_ST is what makes this a one-time
    // change. It is cleared as the last step, and an early return for a missing bay leaves the
    // stage armed.
    if (!ParkingPoint || !ParkingPoint_ST || ParkingCheck != 1) return;
    GameObject* bay0 = Element(extraparkings, 0, "extraparkings");
    GameObject* bay1 = Element(extraparkings, 1, "extraparkings");
    if (!bay0 || !bay1 || !HasFirstCheckPoint()) return;
    if (auto* marker = bay0->GetComponent<MinimapMarker>()) marker->Hide();
    bay0->SetActive(false);
    bay1->SetActive(true);
    checkPoints[0] = bay1;
    // The arrow leaves the hidden first bay for the new one, as it does
    // for each car of the three-car chain.
    if (GameModeParameters* mode = GameModeParameters::instance)
        if (const Ref<GameObject>* own =
                LevelData::Entry(mode->vehicles, Constants::currentLevel, "vehicles"))
            PointArrow(own->get());
    ParkingPoint_ST = false;
}

bool LevelParams::HasFirstCheckPoint() {
    if (!checkPoints.empty()) return true;
    LevelData::Missing("level '" + gameObject()->name + "' has no checkPoints");
    return false;
}

// Only clears the flag. The car that takes over is passed to VehicleSceneManager by HandOverTo
// instead.
void LevelParams::TakeControl(GameObject* object) {
    if (auto* car = object ? object->GetComponent<CarController>() : nullptr)
        car->canControl = false;
}

// `car` must not be null, and checkPoints[0] must already hold the new bay, because the arrow is
// aimed from it.
void LevelParams::HandOverTo(GameObject* car) {
    if (VehicleSceneManager* manager = VehicleSceneManager::instance)
        manager->RegisterPlayerVehicle(car->GetComponent<CarController>());
    PointArrow(car);
}

// Reads element 0 without a size check, so callers confirm HasFirstCheckPoint beforehand. A car
// without a handler, arrow or ArrowPointing is skipped.
void LevelParams::PointArrow(GameObject* car) {
    auto* handler = car ? car->GetComponent<VehicleTriggerHandler>() : nullptr;
    GameObject* arrow = handler ? handler->Arrow.get() : nullptr;
    if (auto* pointing = arrow ? arrow->GetComponent<ArrowPointing>() : nullptr)
        pointing->target = checkPoints[0];
}

void LevelParams::ThreeCarChain() {
    // onetimechk lets each stage through once. With ParkingCheck 1 and onetimechk true, the first
    // block runs and clears the flag; later frames stop here until the flag is set again, and
    // ParkingCheck 2 then selects the second block.
    if (!onetimechk || (ParkingCheck != 1 && ParkingCheck != 2)) return;
    GameObject* bay0 = Element(extraparkings, 0, "extraparkings");
    GameObject* bay1 = Element(extraparkings, 1, "extraparkings");
    GameObject* bay2 = Element(extraparkings, 2, "extraparkings");
    GameObject* car1 = Element(Cars, 1, "Cars");
    GameObject* car2 = Element(Cars, 2, "Cars");
    if (!bay0 || !bay1 || !bay2 || !car1 || !car2 || !HasFirstCheckPoint()) return;
    if (ParkingCheck == 1 && onetimechk) {
        // The first car is parked: car 1 drives to bay 1.
        bay1->SetActive(true);
        checkPoints[0] = bay1;
        bay0->SetActive(false);
        // The first car of the chain is not in Cars; it is the mode's vehicle for the current
        // level.
        if (GameModeParameters* mode = GameModeParameters::instance)
            if (const Ref<GameObject>* own =
                    LevelData::Entry(mode->vehicles, Constants::currentLevel, "vehicles"))
                TakeControl(own->get());
        HandOverTo(car1);
        if (Booltruckstand) SetOn(TRUCKStand.get(), false);
        DevLog::Info("active 1");
        onetimechk = false;
    }
    if (ParkingCheck == 2 && onetimechk) {
        // The second car is parked: car 2 drives to bay 2, the last stage.
        bay2->SetActive(true);
        checkPoints[0] = bay2;
        // No further bay follows this one, so the chain is marked as finished.
        Morecars_st = false;
        bay1->SetActive(false);
        TakeControl(car1);
        HandOverTo(car2);
        DevLog::Info("active 2");
        onetimechk = false;
    }
}

// Bay 0 is hidden before the routine starts and shown again by WaitForCutScene, so the two must
// stay paired.
void LevelParams::PlayCutScene() {
    if (Morecars) SetOn(Element(extraparkings, 0, "extraparkings"), false);
    StartCoroutine(WaitForCutScene());
}

Routine LevelParams::WaitForCutScene() {
    SetOn(_cutScene.get(), true);
    co_await WaitForSeconds(_cutSceneDuration);
    SetOn(_cutScene.get(), false);
    // Enable also activates the actor and camera of the scheme, so the cut scene object is
    // switched off first.
    if (SwitchControls* sc = SwitchControls::instance) sc->Enable(playerType);
    if (Morecars) SetOn(Element(extraparkings, 0, "extraparkings"), true);
}

// The intro of level 6: the plane's scheme off while the cut scene plays,
// then back on under the weather panel, which holds the game until its
// button is pressed.
Routine LevelParams::typingCour() {
    co_await WaitForSeconds(1.5f);
    if (SwitchControls* sc = SwitchControls::instance) sc->Disable(SwitchControls::Type::plane);
    PlayCutScene();
    // PlayCutScene returns at once, so the same duration is waited here too. With a duration of 4,
    // the weather panel opens 5.5 seconds of game time after Start.
    co_await WaitForSeconds(_cutSceneDuration);
    if (SwitchControls* sc = SwitchControls::instance) sc->Enable(SwitchControls::Type::plane);
    if (GameplayHud* ui = GameplayHud::current) SetOn(ui->PanelObject(HudPanel::weather), true);
    // Freezing comes last: the waits above count game time and would not run out at time scale 0.
    Time::timeScale = 0;
}

// The Static entries hold one value shared by all levels, unlike the Field entries, which belong
// to each object.
void LevelParams::Register() {
    TypeRegistry::Get()
        .Component<LevelParams>("LevelParams")
        .Field("playerType", &LevelParams::playerType)
        .Field("checkPoints", &LevelParams::checkPoints)
        .Field("standingPassengers", &LevelParams::standingPassengers)
        .Field("sittingPassengers", &LevelParams::sittingPassengers)
        .Field("cashReward", &LevelParams::cashReward)
        .Field("Morecars", &LevelParams::Morecars)
        .Field("Cars", &LevelParams::Cars)
        .Field("extraparkings", &LevelParams::extraparkings)
        .Field("Booltruckstand", &LevelParams::Booltruckstand)
        .Field("TRUCKStand", &LevelParams::TRUCKStand)
        .Field("ParkingPoint", &LevelParams::ParkingPoint)
        .Field("Helicopter", &LevelParams::Helicopter)
        .Field("Helicam", &LevelParams::Helicam)
        .Field("Helicop", &LevelParams::Helicop)
        .Field("OnLast", &LevelParams::OnLast)
        .Field("_haveCutScene", &LevelParams::_haveCutScene)
        .Field("_cutSceneDuration", &LevelParams::_cutSceneDuration)
        .Field("_cutScene", &LevelParams::_cutScene)
        .Static("ParkingCheck", &LevelParams::ParkingCheck)
        .Static("onetimechk", &LevelParams::onetimechk)
        .Static("Morecars_st", &LevelParams::Morecars_st)
        .Static("ParkingPoint_ST", &LevelParams::ParkingPoint_ST)
        .Method("PlayCutScene", &LevelParams::PlayCutScene)
        .Instance(&LevelParams::instance);
}

}  // namespace cd
