#pragma once
// Time: the clock of the running world, set by World::Frame. All values in
// seconds. Inside a fixed step, deltaTime is fixedDeltaTime and time is the
// fixed-step clock, so per-step code reads one consistent clock.
namespace cd {

class Time {
  public:
    static inline float timeScale = 1.f;               // 0 pauses game time
    static inline float deltaTime = 0.f;               // scaled length of this frame
    static inline float unscaledDeltaTime = 0.f;       // real length of this frame
    static inline float smoothDeltaTime = 0.f;         // deltaTime smoothed over frames
    static inline float fixedDeltaTime = 0.02f;        // length of one physics step
    static inline float maximumDeltaTime = 1.f / 3.f;  // cap of game time per frame
    static inline double time = 0;                     // game time since start
    static inline double fixedTime = 0;                // game time of the latest fixed step
    static inline double unscaledTime = 0;             // real time since start
    static inline double realtimeSinceStartup = 0;     // same clock as unscaledTime
    static inline long long frameCount = 0;
    static inline bool inFixedTimeStep = false;
    // Frame rate the window loop aims for; -1 = as fast as allowed.
    static inline int targetFrameRate = -1;

    static void Reset();
};

inline void Time::Reset() {
    timeScale = 1.f;
    deltaTime = unscaledDeltaTime = smoothDeltaTime = 0.f;
    fixedDeltaTime = 0.02f;
    time = fixedTime = unscaledTime = realtimeSinceStartup = 0;
    frameCount = 0;
    inFixedTimeStep = false;
    targetFrameRate = -1;
}

}  // namespace cd
