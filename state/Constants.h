#pragma once
// Constants: the run state of the current process (chosen mode and level,
// passengers counted, chosen vehicle, whether the menu still types its story),
// the stored-settings key names of the game's progress, and the scene tags
// the trigger handlers compare. The run state is never saved: a new process
// starts from the initial values. Main thread only.
#include <string>

namespace cd {

class Constants {
  public:
    // Run state.
    static inline int gameMode = 0;      // index into GamePlayManager::modes; 0 = mode with levels
    static inline int currentLevel = 0;  // zero-based level index
    static inline int passengerCount = 0;  // passengers counted in the current game
    static inline int vehicleNo = 0;       // chosen vehicle look
    static inline bool storyFlag = true;   // the menu still has to type its story
    static constexpr int TOTAL_LEVELS = 14;

    // Stored-settings key names.
    static inline const std::string kKEYMaxUnlockedLvl = "kKEYMaxUnlockedLvl";
    static inline const std::string kKEYUNLOCKONELEVEL = "kKEYUNLOCKONELEVEL";
    static inline const std::string kKEYSESSIONCOUNT = "kKEYSESSIONCOUNT";

    // Scene tags (compared exactly, case-sensitive). "Water" is not here: the
    // vehicle handler uses it as a literal.
    static inline const std::string tagPlayer = "Player";
    static inline const std::string tagDestination = "tagDestination";
    static inline const std::string tagCheckPoint = "tagCheckPoint";
    static inline const std::string tagParking = "tagParking";
    static inline const std::string tagTimeIncPoint = "tagTimeIncPoint";
    static inline const std::string tagPassengersPoint = "tagPassengersPoint";
    // Singular "Passenger" in the tag, plural in the field name.
    static inline const std::string tagPassengersDestinationPoint = "tagPassengerDestinationPoint";
    static inline const std::string tagObstacle = "tagObstacle";
    static inline const std::string tagPlayAnimation = "tagPlayAnimation";
    static inline const std::string tagEnvCharacters = "tagEnvCharacters";
    static inline const std::string tagVehiclePoint = "tagVehiclePoint";
    static inline const std::string tagCharacterPoint = "tagCharacterPoint";
    static inline const std::string tagRobotTransformationPoint = "tagRobotTransformationPoint";

    // Stored "Sound" / "Music" (0 when absent); a switch is on at exactly 1.
    static int IsSoundOn();
    static int IsMusicOn();
    static void SetSound(int flag);
    static void SetMusic(int flag);
    // Games ended in modes without levels.
    static int GetSessionValue();
    static void SetSessionValue();  // stored count + 1
    static void SetCurrentVehicleNo(int number) { vehicleNo = number; }
    static int GetCurrentVehicleNo() { return vehicleNo; }
    static void SetPassengersCountValue(int value) { passengerCount = value; }
    static int GetPassengersCountValue() { return passengerCount; }

    // Back to the values of a new process (tests and scripts).
    static void ResetRunState();
    // Registers the statics and operations for scripts and bindings.
    static void Register();
};

}  // namespace cd
