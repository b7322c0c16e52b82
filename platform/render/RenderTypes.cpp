#include "platform/render/RenderTypes.h"

#include "platform/input/Cursor.h"
#include "platform/render/Camera.h"
#include "platform/render/HeldViewCamera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/Texture2D.h"

namespace cd {

void RegisterRenderTypes() {
    MeshRenderer::Register();
    Camera::Register();
    HeldViewCamera::Register();
    Light::Register();
    RenderSettings::Register();
    StaticBatch::Register();
    Texture2D::Register();
    Material::Register();
    // The pointer state the look camera sets; registered with the window's types.
    Cursor::Register();
}

}  // namespace cd
