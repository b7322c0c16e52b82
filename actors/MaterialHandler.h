#pragma once
// MaterialHandler: reskins the chosen vehicle on its first frame. Vehicle
// numbers 0 to 4 (Constants.vehicleNo) put texture `_textures[vehicleNo]` on
// material `mat[vehicleNo / 2]` (0 and 1 share material 0, 2 and 3 material
// 1, 4 material 2); any other number changes nothing.
#include <vector>

#include "actors/Material.h"
#include "actors/Texture2D.h"
#include "platform/engine/Component.h"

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
