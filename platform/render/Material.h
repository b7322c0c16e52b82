#pragma once
// Material: how a group of surfaces looks — a tint and a main texture
// (shader property "_MainTex") — shared by the MeshRenderers listed in
// `renderers`. Swapping the texture reskins every one of them. The renderer
// draws flat colours, so a surface shows tint x the texture's mean colour;
// the colour is written after each frame's game code (LateUpdate).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

namespace cd {

class Material : public Component {
  public:
    Color color{1, 1, 1, 1};  // tint
    Ref<Texture2D> mainTexture;
    std::vector<Ref<MeshRenderer>> renderers;

    static inline const std::string kMainTex = "_MainTex";

    // Sets a texture property; only "_MainTex" exists (others are a warning).
    void SetTexture(const std::string& property, Texture2D* texture);
    Texture2D* GetTexture(const std::string& property) const;
    // The colour the surfaces show now.
    Color shownColor() const;

    void OnEnable() override;
    void LateUpdate() override;

    static void Register();

  private:
    void Apply();
};

}  // namespace cd
