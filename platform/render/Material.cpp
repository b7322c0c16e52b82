/*
 * Works out one colour from tint and texture and writes it to the listed renderers that still
 * exist. This happens on enabling, on SetTexture and in every LateUpdate, so direct changes to the
 * fields show up too, and a colour set on a listed renderer itself gets overwritten.
 */
#include "platform/render/Material.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/services/DevLog.h"

namespace cd {

void Material::SetTexture(const std::string& property, Texture2D* texture) {
    if (property != kMainTex) {
        DevLog::Warning("Material '" + gameObject()->name + "' has no texture property '" +
                        property + "'");
        return;
    }
    // A null texture is accepted and leaves the plain tint.
    mainTexture = texture;
    Apply();
}

Texture2D* Material::GetTexture(const std::string& property) const {
    return property == kMainTex ? mainTexture.get() : nullptr;
}

Color Material::shownColor() const {
    Color c = color;
    if (Texture2D* t = mainTexture.get()) {
        const Color m = t->averageColor();
        // Multiplies channel by channel, alpha included: a tint of 0.5 over a mean of 0.8 shows
        // 0.4.
        c = {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
    }
    return c;
}

void Material::Apply() {
    const Color c = shownColor();
    for (auto& r : renderers)
        if (MeshRenderer* m = r.get()) m->color = c;
}

void Material::OnEnable() {
    Apply();
}

void Material::LateUpdate() {
    Apply();
}

void Material::Register() {
    TypeRegistry::Get()
        .Component<Material>("Material")
        .Field("color", &Material::color)
        .Field("mainTexture", &Material::mainTexture)
        .Field("renderers", &Material::renderers);
}

}  // namespace cd
