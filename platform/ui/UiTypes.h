#pragma once
namespace cd {
// Registers Canvas, RectTransform, Panel, Image, Text, Button, OnScreenStick
// OnScreenPedal and ActivationToggle with the reflection registry (idempotent).
void RegisterUiTypes();
}  // namespace cd
