/*
 * Registers the label component's enums and fields by name with the type registry, and hands a
 * label's current string to callers.
 */
#include "platform/ui/Text.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace cd {

// A null object and one without a Text both give false and leave out untouched.
bool Text::ScriptRead(GameObject* object, std::string& out) {
    Text* t = object ? object->GetComponent<Text>() : nullptr;
    if (!t) return false;
    out = t->text;
    return true;
}

void Text::Register() {
    auto& reg = TypeRegistry::Get();
    // The numbers run row by row, as row * 3 + column: MiddleRight is 1 * 3 + 2 = 5.
    reg.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                        {"UpperCenter", 1},
                                        {"UpperRight", 2},
                                        {"MiddleLeft", 3},
                                        {"MiddleCenter", 4},
                                        {"MiddleRight", 5},
                                        {"LowerLeft", 6},
                                        {"LowerCenter", 7},
                                        {"LowerRight", 8}});
    // The numbers follow the order in which FontStyle is declared; reorder both together.
    reg.Enum<FontStyle>("FontStyle", {{"Normal", 0}, {"Bold", 1}});
    reg.Component<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("fontStyle", &Text::fontStyle)
        .Field("wrap", &Text::wrap)
        .Field("shadow", &Text::shadow)
        .Field("raycastTarget", &Text::raycastTarget);
}

}  // namespace cd
