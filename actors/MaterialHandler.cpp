#include "actors/MaterialHandler.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/services/DevLog.h"
#include "state/Constants.h"

namespace cd {

void MaterialHandler::Start() {
    const int n = Constants::vehicleNo;
    if (n < 0 || n >= kLooks) return;
    const size_t m = static_cast<size_t>(n / 2);
    const size_t t = static_cast<size_t>(n);
    // A scene with fewer materials or textures than looks is a scene fault:
    // say which, and leave the vehicle as it is.
    Material* material = m < mat.size() ? mat[m].get() : nullptr;
    Texture2D* texture = t < _textures.size() ? _textures[t].get() : nullptr;
    if (!material || !texture) {
        DevLog::Error("MaterialHandler on '" + gameObject()->name + "': vehicle " +
                      std::to_string(n) + " needs material " + std::to_string(m) + " and texture " +
                      std::to_string(t));
        return;
    }
    material->SetTexture(Material::kMainTex, texture);
}

void MaterialHandler::Register() {
    TypeRegistry::Get()
        .Component<MaterialHandler>("MaterialHandler")
        .Field("mat", &MaterialHandler::mat)
        .Field("_textures", &MaterialHandler::_textures);
}

}  // namespace cd
