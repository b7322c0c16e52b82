#pragma once
// Renderer: draws a frame's 3D scene with OpenGL 3.3 core or GLES 3.0.
// Every instance of one mesh kind goes out in a single instanced draw call, so
// a city of hundreds of buildings costs a handful of calls. Order per frame:
//   1. instances outside the view are dropped (bounding spheres against the
//      frustum), and so is what would be under a pixel wide at its distance
//      (small detail far away): vertex work is dear on a software rasteriser
//   2. opaque instances, grouped by mesh kind and nearest first so hidden
//      pixels fail the depth test early, then the chunks of the baked static
//      geometry nearest first (StaticGeometry.h: only the pieces wide enough
//      to see at a chunk's distance, and of those only the triangles facing
//      the camera, picked here so the driver never transforms the others);
//      the ground plane goes last. Round
//      bodies a few pixels wide use a far mesh of fewer segments, and a
//      distant one of four sides when they are only a few pixels across
//   3. the sky, behind everything (only where nothing was drawn): a dome
//      coloured per vertex, so its pixels cost next to nothing
//   4. translucent instances (alpha < 1), farthest first, depth-tested but
//      not written, blended over what is there
// Lighting: one sun plus sky/ground ambient, per vertex; walls slightly darker
// towards the street and distance fog that fades into the horizon colour of
// the sky, per pixel. Surfaces (DrawInstance.h) add windows and dashes.
//
// Lifetime: Init and Shutdown with the GL context current; DrawScene after
// BeginFrame. No allocation per frame once the instance buffers have grown.
#include "platform/render/GlmConfig.h"

#include <epoxy/gl.h>

#include <array>
#include <span>
#include <vector>

#include "platform/render/DrawInstance.h"
#include "platform/render/RenderCamera.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/StaticGeometry.h"

namespace cd {

struct RenderStats {
    int drawCalls = 0;  // instanced mesh draws, static chunks and the sky
    int instances = 0;  // drawn (inside the view), static pieces included
    int translucentInstances = 0;
    int culled = 0;  // outside the view or too small to see, not sent to GL
    long long triangles = 0;
};

class Renderer {
  public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds shaders and meshes; false (with an error line) when the context
    // cannot run them. `gles` picks the GLSL ES dialect.
    bool Init(bool gles);
    void Shutdown();
    bool ready() const { return ready_; }

    // Sets the viewport to the drawable size and clears colour and depth.
    void BeginFrame(int width, int height, const RenderEnvironment& environment);
    // Draws from now on into this part of the framebuffer (pixels from the
    // bottom left). With `clearDepth` its depth is cleared first, for a
    // camera drawing over another one's view.
    void SetViewport(int x, int y, int width, int height, bool clearDepth = false);
    // Draws the instances and the baked static geometry as seen by
    // `camera`, then the sky and the translucent ones. Instances with a
    // non-finite matrix are skipped. A static geometry is uploaded the
    // first time its id is seen and freed once a frame no longer passes it.
    void DrawScene(const RenderCamera& camera, std::span<const DrawInstance> instances,
                   const RenderEnvironment& environment,
                   std::span<const StaticGeometry* const> statics = {});
    // Figures of the last DrawScene.
    const RenderStats& stats() const { return stats_; }

  private:
    struct GpuMesh {
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    struct GpuInstance {
        float model[16];
        float colour[4];
    };
    struct LitUniforms {
        GLint viewProjection, cameraPosition, cameraForward, sunDirection, sunColour, ambientSky,
            ambientGround, fogColour, fogRange, groundLevel, windowColour;
    };
    struct GpuStatic {
        uint64_t id = 0;
        GLuint vao = 0, vertexBuffer = 0;  // the indices come from staticIndexBuffers_
        bool used = false;
    };
    struct StaticDraw {
        float distance;  // camera to the chunk's bounds, metres
        const GpuStatic* gpu;
        const StaticGeometry* geometry;
        // Into the geometry's indices; once the triangles facing away are
        // left out, into staticIndices_.
        uint32_t firstIndex, count, pieces;
    };
    static LitUniforms LitUniformsOf(const ShaderProgram& program);
    void UploadInstances();
    const GpuStatic& UploadStatic(const StaticGeometry& geometry);
    void FreeUnusedStatics();
    void DrawStatics(const RenderCamera& camera, std::span<const StaticGeometry* const> statics,
                     float fogLimit, float pixelsPerMetre, const RenderEnvironment& environment);
    // `detail` 0 the full mesh, 1 the far one, 2 the distant one.
    void DrawBatch(MeshKind mesh, int detail, size_t first, size_t count);
    void SetLitUniforms(const ShaderProgram& program, const LitUniforms& u,
                        const RenderCamera& camera, const RenderEnvironment& environment);
    void BuildSkyDome();
    void DrawSky(const RenderCamera& camera, const RenderEnvironment& environment);

    bool ready_ = false;
    ShaderProgram lit_;
    ShaderProgram static_;  // the lit shader over baked world-space vertices
    ShaderProgram sky_;
    std::vector<GpuStatic> statics_;
    std::vector<StaticDraw> staticDraws_;
    GLuint skyVao_ = 0, skyVertexBuffer_ = 0, skyIndexBuffer_ = 0;
    GLsizei skyIndexCount_ = 0;
    // The sky's directions as on the GPU (the cap's about +z), kept to leave
    // out the dome's columns and the cap when wholly outside the view.
    std::vector<glm::vec4> skyDirections_;
    bool gles_ = false;  // GLES 3.0 has no multi-draw: the sky's ranges go one by one
    // Each kind's mesh, then its far and its distant version (fewer
    // segments round).
    static constexpr size_t kKinds = static_cast<size_t>(MeshKind::Count);
    static constexpr size_t kDetails = 3;
    std::array<GpuMesh, kDetails * kKinds> meshes_{};
    // Instance data goes round a ring of buffers, so a frame never writes the
    // buffer the previous one may still be drawing from, and nothing is
    // reallocated once the ring has grown to the scene.
    static constexpr size_t kRing = 3;
    std::array<GLuint, kRing> instanceBuffers_{};
    std::array<size_t, kRing> instanceCapacity_{};  // instances each buffer holds
    size_t ringSlot_ = 0;
    GLuint instanceBuffer_ = 0;  // this frame's
    // This frame's static triangles that face the camera, in a ring like
    // the instance buffers.
    std::vector<uint32_t> staticIndices_;
    std::array<GLuint, kRing> staticIndexBuffers_{};
    std::array<size_t, kRing> staticIndexCapacity_{};  // indices each buffer holds
    std::vector<GpuInstance> staging_;
    struct Translucent {
        float depth;
        const DrawInstance* instance;
    };
    std::vector<Translucent> translucent_;
    std::vector<uint64_t> opaqueKeys_;  // draw order | depth | instance index
    RenderStats stats_;
    int viewportHeight_ = 720;  // pixels, for the detail cull

    LitUniforms litU_{}, staticU_{};
    struct SkyUniforms {
        GLint viewProjection, sunFrame, sunDirection, skyTop, skyHorizon, sunColour, sunDisc;
    } skyU_{};
};

}  // namespace cd
