/*
 * Turns a vehicle's height and velocity into one line of HUD text each frame, touching the label
 * only when a rounded figure differs.
 */
#include "hud/FlightReadout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/Rigidbody.h"

namespace cd {

void FlightReadout::Update() {
    GameObject* v = vehicle.get();
    Text* t = label.get();
    if (!v || !t) return;
    const Rigidbody* rb = v->GetComponent<Rigidbody>();
    const float speed = rb ? glm::length(rb->velocity()) : 0.f;
    const int altitude = static_cast<int>(std::lround(std::max(0.f, v->transform().position().y)));
    // Velocity in metres per second times 3.6 gives km/h: 66.7 becomes 240.
    const int kmh = static_cast<int>(std::lround(speed * 3.6f));
    // The start values, -1000000 and -1, cannot occur here, so the first pass writes the line.
    if (altitude == shownAltitude_ && kmh == shownSpeed_) return;
    shownAltitude_ = altitude;
    shownSpeed_ = kmh;
    t->text = "ALT " + std::to_string(altitude) + " m   SPD " + std::to_string(kmh) + " km/h";
}

void FlightReadout::Register() {
    TypeRegistry::Get()
        .Component<FlightReadout>("FlightReadout")
        .Field("vehicle", &FlightReadout::vehicle)
        .Field("label", &FlightReadout::label);
}

}  // namespace cd
