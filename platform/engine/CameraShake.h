#pragma once
// CameraShake: a short jolt of whatever camera draws, as a hit shakes the
// view. Kick starts one (a stronger or longer kick replaces a weaker one
// still running); the drawing camera's view is moved by Offset(), a jitter of
// up to `amplitude` units that dies away over `seconds` of real time, so a
// shake ends on time even after the game freezes behind a result panel. The
// placement of the camera objects is left alone.
#include "platform/engine/Math.h"

namespace cd {

class CameraShake {
  public:
    static void Kick(float amplitude, float seconds);
    // The view's offset now, in world units (zero when no shake runs).
    static Vector3 Offset();
    // True while a shake runs.
    static bool Active();
    static void Stop();
};

}  // namespace cd
