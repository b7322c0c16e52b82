/*
 * Hands the UI component types to the reflection registry by calling each class's own static
 * Register in turn; a new UI type joins by adding its header and its call to the list.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/ActivationToggle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenPedal.h"
#include "platform/ui/OnScreenStick.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cd {

void RegisterUiTypes() {
    Canvas::Register();
    RectTransform::Register();
    Panel::Register();
    Image::Register();
    Text::Register();
    Button::Register();
    OnScreenStick::Register();
    OnScreenPedal::Register();
    ActivationToggle::Register();
}

}  // namespace cd
