#pragma once
namespace cd {
// Registers MeshRenderer, Camera, Light and RenderSettings (idempotent).
void RegisterRenderTypes();
}  // namespace cd
