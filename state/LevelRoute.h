#pragma once
// LevelRoute: what zones and passengers read and change of the running level
// (LevelParams implements it): its checkpoints and passenger figures, the
// player type, and the parking stages of the parking levels. `current`
// names the level woken last, or is null without a running level.
//
// The parking stage state is static: it outlives the level and the scene
// and is reset only by a parking level's first frame.
#include <vector>

#include "platform/engine/GameObject.h"
#include "state/ControlType.h"

namespace cd {

class LevelRoute {
  public:
    static inline LevelRoute* current = nullptr;

    // Parking stages completed in the running parking level.
    static inline int ParkingCheck = 0;
    // Set with each ParkingCheck step; cleared once the new stage is set up.
    static inline bool onetimechk = false;
    // A three-car level is still in its car chain.
    static inline bool Morecars_st = false;
    // A two-stage level is still in its first stage.
    static inline bool ParkingPoint_ST = false;

    // In visiting order; [0] is the guiding arrow's target.
    virtual std::vector<Ref<GameObject>>& CheckPoints() = 0;
    virtual std::vector<Ref<GameObject>>& StandingPassengers() = 0;
    virtual std::vector<Ref<GameObject>>& SittingPassengers() = 0;
    // The kind of actor the player now controls in this level.
    virtual void SetPlayerType(ControlType type) = 0;

  protected:
    ~LevelRoute() = default;
};

}  // namespace cd
