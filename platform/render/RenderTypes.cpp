#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace cd {

void RegisterRenderTypes() {
    MeshRenderer::Register();
    Camera::Register();
    Light::Register();
    RenderSettings::Register();
}

}  // namespace cd
