#include "platform/engine/CameraShake.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace cd {
namespace {

struct Shake {
    double start = -1;
    float amplitude = 0;
    float seconds = 0;
};

Shake& S() {
    static Shake s;
    return s;
}

// What is left of the shake now, 1 at the kick and 0 at its end.
float Left(const Shake& s) {
    if (s.start < 0 || s.seconds <= 0) return 0;
    const double age = Time::realtimeSinceStartup - s.start;
    if (age < 0 || age >= s.seconds) return 0;
    return 1.f - static_cast<float>(age / s.seconds);
}

}  // namespace

void CameraShake::Kick(float amplitude, float seconds) {
    Shake& s = S();
    if (Left(s) * s.amplitude >= amplitude) return;
    s.start = Time::realtimeSinceStartup;
    s.amplitude = amplitude;
    s.seconds = seconds;
}

Vector3 CameraShake::Offset() {
    const Shake& s = S();
    const float left = Left(s);
    if (left <= 0) return Vector3(0);
    // Three unrelated fast waves, so the jolt has no visible rhythm.
    const double t = Time::realtimeSinceStartup - s.start;
    const float a = s.amplitude * left * left;
    return Vector3(a * static_cast<float>(std::sin(t * 71.0)),
                   a * 0.6f * static_cast<float>(std::sin(t * 89.0 + 1.3)),
                   a * 0.4f * static_cast<float>(std::sin(t * 53.0 + 2.1)));
}

bool CameraShake::Active() {
    return Left(S()) > 0;
}

void CameraShake::Stop() {
    S().start = -1;
}

}  // namespace cd
