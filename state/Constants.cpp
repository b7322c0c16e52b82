/*
 * Reads and writes the sound and music switches and the session count in the settings store,
 * resets the run state and exposes all of it to the reflection registry. Stored values are fetched
 * through SettingsStore::Current() on each call and not cached here. The run state lives in plain
 * statics and does not touch the store.
 */
#include "state/Constants.h"

#include "platform/engine/Reflection.h"
#include "platform/store/SettingsStore.h"

namespace cd {

int Constants::IsSoundOn() {
    return SettingsStore::Current().GetInt("Sound");
}
int Constants::IsMusicOn() {
    return SettingsStore::Current().GetInt("Music");
}
// Stores the number as given, without reducing it to 0 or 1: a 2 reads back as 2, which does not
// count as on.
void Constants::SetSound(int flag) {
    SettingsStore::Current().SetInt("Sound", flag);
}
void Constants::SetMusic(int flag) {
    SettingsStore::Current().SetInt("Music", flag);
}
int Constants::GetSessionValue() {
    return SettingsStore::Current().GetInt(kKEYSESSIONCOUNT);
}
// Takes no value: it reads the count and writes it back one higher, so a store without the key
// goes from 0 to 1.
void Constants::SetSessionValue() {
    SettingsStore::Current().SetInt(kKEYSESSIONCOUNT, GetSessionValue() + 1);
}

// Repeats the initial values from the class definition, so a changed default has to be changed in
// both places. Stored settings stay as they are.
void Constants::ResetRunState() {
    gameMode = 0;
    currentLevel = 0;
    passengerCount = 0;
    vehicleNo = 0;
    storyFlag = true;
}

void Constants::Register() {
    // Static storage keeps the address handed to the registry valid after this function returns.
    static const int totalLevels = TOTAL_LEVELS;
    // The casts only fit the pointer type that Static takes. The level count and the strings are
    // const objects, so writing through these pointers would be undefined behaviour; only the five
    // run-state entries may be written.
    TypeRegistry::Get()
        .Static<Constants>("Constants")
        .Static("gameMode", &gameMode)
        .Static("currentLevel", &currentLevel)
        .Static("passengerCount", &passengerCount)
        .Static("vehicleNo", &vehicleNo)
        .Static("storyFlag", &storyFlag)
        .Static("TOTAL_LEVELS", const_cast<int*>(&totalLevels))
        .Static("kKEYMaxUnlockedLvl", const_cast<std::string*>(&kKEYMaxUnlockedLvl))
        .Static("kKEYUNLOCKONELEVEL", const_cast<std::string*>(&kKEYUNLOCKONELEVEL))
        .Static("kKEYSESSIONCOUNT", const_cast<std::string*>(&kKEYSESSIONCOUNT))
        .Static("tagPlayer", const_cast<std::string*>(&tagPlayer))
        .Static("tagDestination", const_cast<std::string*>(&tagDestination))
        .Static("tagCheckPoint", const_cast<std::string*>(&tagCheckPoint))
        .Static("tagParking", const_cast<std::string*>(&tagParking))
        .Static("tagTimeIncPoint", const_cast<std::string*>(&tagTimeIncPoint))
        .Static("tagPassengersPoint", const_cast<std::string*>(&tagPassengersPoint))
        .Static("tagPassengersDestinationPoint",
                const_cast<std::string*>(&tagPassengersDestinationPoint))
        .Static("tagObstacle", const_cast<std::string*>(&tagObstacle))
        .Static("tagPlayAnimation", const_cast<std::string*>(&tagPlayAnimation))
        .Static("tagEnvCharacters", const_cast<std::string*>(&tagEnvCharacters))
        .Static("tagVehiclePoint", const_cast<std::string*>(&tagVehiclePoint))
        .Static("tagCharacterPoint", const_cast<std::string*>(&tagCharacterPoint))
        .Static("tagRobotTransformationPoint",
                const_cast<std::string*>(&tagRobotTransformationPoint))
        .StaticMethod("IsSoundOn", &IsSoundOn)
        .StaticMethod("IsMusicOn", &IsMusicOn)
        .StaticMethod("SetSound", &SetSound)
        .StaticMethod("SetMusic", &SetMusic)
        .StaticMethod("GetSessionValue", &GetSessionValue)
        .StaticMethod("SetSessionValue", &SetSessionValue)
        .StaticMethod("SetCurrentVehicleNo", &SetCurrentVehicleNo)
        .StaticMethod("GetCurrentVehicleNo", &GetCurrentVehicleNo)
        .StaticMethod("SetPassengersCountValue", &SetPassengersCountValue)
        .StaticMethod("GetPassengersCountValue", &GetPassengersCountValue);
}

}  // namespace cd
