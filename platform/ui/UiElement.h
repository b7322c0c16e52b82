#pragma once
// UiElement: one laid-out UI object of a frame, in drawing order.
#include "platform/render/UiRenderer.h"

namespace cd {

class GameObject;
class Panel;
class Image;
class Text;
class Button;
class Canvas;
class OnScreenStick;
class OnScreenPedal;

struct UiElement {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;  // the root canvas the element is laid out on
    UiRect screen;             // window pixels, y down
    float pixelsPerUnit = 1;   // window pixels per canvas unit here (canvas scale x element scale)
    Panel* panel = nullptr;    // the widgets on the object, when enabled
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    OnScreenStick* stick = nullptr;
    OnScreenPedal* pedal = nullptr;
    bool catchesPointer = false;  // a raycast target: pointers stop here
};

}  // namespace cd
