#pragma once
// MaterialHandler: reskins the chosen vehicle on its first frame. Vehicle
// numbers 0 to 4 (Constants.vehicleNo) put texture `_textures[vehicleNo]` on
// material `mat[vehicleNo / 2]` (0 and 1 share material 0, 2 and 3 material
// 1, 4 material 2); any other number changes nothing.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace cd {

class MaterialHandler : public Component {
  public:
    std::vector<Ref<Material>> mat;
    std::vector<Ref<Texture2D>> _textures;

    static constexpr int kLooks = 5;  // vehicle numbers 0..4

    void Start() override;

    static void Register();
};

}  // namespace cd
