// Static geometry: baking primitives into chunks of world-space vertices,
// drawing them (they must look as the instances did), and the StaticBatch
// component that merges a city and lets go of what changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/engine/Reflection.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screenshot.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/StaticGeometry.h"
#include "platform/services/DevLog.h"
#include "tests/render/RenderTestWindow.h"

namespace cd {
namespace {

DrawInstance Make(MeshKind mesh, glm::vec3 position, glm::vec3 scale, glm::vec4 colour,
                  SurfaceKind surface = SurfaceKind::Plain) {
    DrawInstance d;
    d.mesh = mesh;
    d.model = glm::scale(glm::translate(glm::mat4(1), position), scale);
    d.colour = colour;
    d.surface = surface;
    return d;
}

size_t Triangles(const StaticGeometry& g) {
    return g.indices.size() / 3;
}

TEST(StaticGeometryBake, ChunksByPlaceWidestFirstAndNoFacesUnderTheStreet) {
    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1};
    std::vector<DrawInstance> city = {
        Make(MeshKind::Box, {10, 0.1f, 10}, {0.2f, 0.2f, 0.2f},
             grey),                                                  // a kerb stone on the street
        Make(MeshKind::Box, {20, 15, 20}, {20, 30, 20}, grey),       // a building on the street
        Make(MeshKind::Box, {30, 5, 30}, {2, 2, 2}, grey),           // a box in the air
        Make(MeshKind::Box, {-50, 15, 20}, {20, 30, 20}, grey),      // a building in the next cell
        Make(MeshKind::Box, {0, 0.05f, 0}, {400, 0.1f, 16}, grey),   // a street across the city
        Make(MeshKind::Plane, {0, 0, 0}, {10, 1, 10}, grey),         // ground: never baked
        Make(MeshKind::Box, {0, 1, 0}, {1, 1, 1}, {1, 0, 0, 0.5f}),  // translucent: never baked
    };
    const StaticGeometry g = StaticGeometry::Bake(city);
    // Three chunks: the cell with the kerb, the building and the floating
    // box, the next cell's building, and the long street on its own.
    ASSERT_EQ(g.chunks.size(), 3u);
    // Boxes standing on the street lose their bottom face (two triangles);
    // the one in the air keeps all twelve.
    EXPECT_EQ(Triangles(g), 10u + 10u + 12u + 10u + 10u);
    const StaticChunk* block = nullptr;
    for (const StaticChunk& c : g.chunks)
        if (c.widths.size() == 3) block = &c;
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(block->widths[0], 20);
    EXPECT_FLOAT_EQ(block->widths[1], 2);
    EXPECT_FLOAT_EQ(block->widths[2], 0.2f);
    // What is wide enough to see from afar is a prefix of the chunk.
    EXPECT_EQ(block->IndexCountWiderThan(1), 3u * (10 + 12));
    EXPECT_EQ(block->IndexCountWiderThan(0.1f), 3u * (10 + 12 + 10));
    EXPECT_EQ(block->IndexCountWiderThan(50), 0u);
    for (const StaticChunk& c : g.chunks)
        EXPECT_LE(c.firstIndex + c.indexEnds.back(), g.indices.size());
    // Every bake is told apart from the last one.
    EXPECT_NE(StaticGeometry::Bake(city).id, g.id);
}

TEST(StaticGeometryBake, AMirroredPrimitiveStillFacesOutwards) {
    const StaticGeometry g =
        StaticGeometry::Bake(std::vector{Make(MeshKind::Box, {0, 5, 0}, {-2, 1, 1}, {1, 1, 1, 1})});
    ASSERT_EQ(Triangles(g), 12u);
    for (size_t t = 0; t < g.indices.size(); t += 3) {
        const StaticVertex &a = g.vertices[g.indices[t]], &b = g.vertices[g.indices[t + 1]],
                           &c = g.vertices[g.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(glm::dot(face, a.normal), 0) << "triangle " << t / 3;
        // Normals point away from the box's centre.
        EXPECT_GT(glm::dot(a.position - glm::vec3(0, 5, 0), a.normal), 0);
    }
}

TEST(StaticGeometryBake, EachTrianglePlaneHoldsItAndFacesOutwards) {
    // The renderer leaves out a triangle when the camera stands behind its
    // plane: a plane off its triangle, or turned inwards, would lose faces
    // that can be seen.
    DrawInstance turned = Make(MeshKind::Cylinder, {0, 3, 0}, {1, 3, 1}, {1, 1, 1, 1});
    turned.model = glm::rotate(turned.model, 0.7f, glm::normalize(glm::vec3(1, 2, 0.5f)));
    const std::vector<DrawInstance> cases = {
        Make(MeshKind::Box, {0, 5, 0}, {20, 30, 8}, {1, 1, 1, 1}),
        Make(MeshKind::Box, {0, 5, 0}, {-2, 1, 1}, {1, 1, 1, 1}),  // mirrored
        Make(MeshKind::Sphere, {0, 5, 0}, {3, 3, 3}, {1, 1, 1, 1}),
        turned,
    };
    for (const DrawInstance& inst : cases) {
        const StaticGeometry g = StaticGeometry::Bake(std::vector{inst});
        ASSERT_EQ(g.planes.size(), Triangles(g));
        const glm::vec3 centre(inst.model[3]);
        for (size_t t = 0; t < Triangles(g); ++t) {
            const glm::vec4& p = g.planes[t];
            const glm::vec3 n(p);
            EXPECT_NEAR(glm::length(n), 1, 1e-5f) << MeshKindName(inst.mesh) << " " << t;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(glm::dot(n, g.vertices[g.indices[3 * t + k]].position) + p.w, 0, 1e-4f);
            // Out of the (convex) body: its centre lies behind every face.
            EXPECT_LT(glm::dot(n, centre) + p.w, 0) << MeshKindName(inst.mesh) << " " << t;
        }
    }
}

class StaticDrawing : public test::WindowSuite<StaticDrawing> {};

TEST_F(StaticDrawing, BakedPrimitivesLookAsTheInstancesDid) {
    // A street corner: windowed buildings, a dashed mark, a lamp, a tree,
    // a ball and a box, on a plane of grass.
    const std::vector<DrawInstance> pieces = {
        Make(MeshKind::Box, {-6, 9, 30}, {10, 18, 10}, {0.7f, 0.6f, 0.5f, 1}, SurfaceKind::Windows),
        Make(MeshKind::Box, {8, 12, 40}, {12, 24, 8}, {0.5f, 0.55f, 0.7f, 1}, SurfaceKind::Windows),
        Make(MeshKind::Box, {0, 0.03f, 20}, {0.2f, 0.06f, 30}, {0.95f, 0.85f, 0.2f, 1},
             SurfaceKind::Dashed),
        Make(MeshKind::Cylinder, {3, 2, 12}, {0.3f, 2, 0.3f}, {0.2f, 0.2f, 0.2f, 1}),
        Make(MeshKind::Cone, {-3, 3, 14}, {2, 3, 2}, {0.2f, 0.6f, 0.25f, 1}),
        Make(MeshKind::Sphere, {-1, 1.5f, 10}, {1.2f, 1.2f, 1.2f}, {0.9f, 0.3f, 0.3f, 1}),
        Make(MeshKind::Box, {2, 1, 9}, {1, 1, 1}, {0.3f, 0.8f, 0.9f, 1}),
    };
    const DrawInstance grass =
        Make(MeshKind::Plane, {0, 0, 0}, {50, 1, 50}, {0.4f, 0.55f, 0.35f, 1});
    RenderEnvironment env;
    env.sunDisc = false;
    const RenderCamera cam =
        RenderCamera::LookAt({0, 3, 0}, {0, 4, 20}, 60, window().aspect(), 0.3f, 500);

    std::vector<DrawInstance> asInstances = pieces;
    asInstances.push_back(grass);
    const RgbaImage expected = test::DrawFrame(window(), cam, asInstances, env);

    const StaticGeometry baked = StaticGeometry::Bake(pieces);
    const StaticGeometry* statics[] = {&baked};
    const std::vector<DrawInstance> onlyGrass = {grass};
    window().BeginDraw(env);
    window().renderer().DrawScene(cam, onlyGrass, env, statics);
    window().EndDraw();
    const RgbaImage got = window().ReadPixels();
    window().Present();
    EXPECT_EQ(window().renderer().stats().instances, static_cast<int>(pieces.size()) + 1);

    ASSERT_EQ(got.width, expected.width);
    int differing = 0;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            const RgbaPixel e = expected.At(x, y);
            if (test::ChannelDistance(got.At(x, y), e.r, e.g, e.b) > 6) ++differing;
        }
    // Edges may round to the other side of a pixel; nothing else moves.
    EXPECT_LT(differing, got.width * got.height / 1000) << differing << " pixels differ";
}

// A small city under a StaticBatch, and a car outside it.
const char* kCity = R"({"scene": "Batch", "objects": [
  {"name": "Env", "components": [{"component": "RenderSettings", "skyTop": "#336699", "skyHorizon": "#336699", "fog": false}]},
  {"name": "Sun", "components": [{"component": "Light", "intensity": 1}]},
  {"name": "Eye", "components": [{"component": "Camera"}]},
  {"name": "City", "components": [{"component": "StaticBatch"}], "children": [
    {"name": "Red", "position": [-2, 0, 8], "scale": [2, 2, 1], "components": [{"component": "MeshRenderer", "mesh": "Box", "color": "#E02020"}]},
    {"name": "Blue", "position": [2, 0, 8], "scale": [2, 2, 1], "components": [{"component": "MeshRenderer", "mesh": "Box", "color": "#2020E0"}]},
    {"name": "Glass", "position": [0, 3, 8], "components": [{"component": "MeshRenderer", "mesh": "Box", "color": [1, 1, 1, 0.5]}]},
    {"name": "Grass", "position": [0, -1, 0], "components": [{"component": "MeshRenderer", "mesh": "Plane", "color": "#408040"}]}
  ]},
  {"name": "Car", "position": [0, -3, 8], "components": [{"component": "MeshRenderer", "mesh": "Box", "color": "#20E020"}]}
]})";

class StaticBatchScene : public ::testing::Test {
  protected:
    void Load(Window* w) {
        Time::Reset();
        DevLog::Clear();
        RegisterEngineTypes();
        RegisterRenderTypes();
        render = std::make_unique<RenderSystem>(w);
        world.AddSystem(render.get());
        SceneLoader loader(world);
        auto staged = loader.StageText(kCity, "batch.json");
        ASSERT_TRUE(staged.has_value()) << loader.lastError();
        world.CommitStaged(staged->roots);
        batch = world.Find("City")->GetComponent<StaticBatch>();
        ASSERT_NE(batch, nullptr);
    }
    void TearDown() override {
        world.RemoveSystem(render.get());
        render.reset();
        window.reset();
    }
    RgbaImage Frame() { return test::NextFrame(world, *render, "static_batch"); }
    // Names of the objects MeshRenderer::Collect still hands over one by one.
    std::vector<std::string> Collected() {
        std::vector<DrawInstance> out;
        MeshRenderer::Collect(out);
        std::vector<std::string> names;
        for (MeshRenderer* r : MeshRenderer::Active())
            for (const DrawInstance& d : out)
                if (d.model == r->transform().localToWorldMatrix() && d.colour.w == r->color.a &&
                    d.mesh == r->mesh)
                    names.push_back(r->gameObject()->name);
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool Reddish(RgbaPixel p) { return p.r > 120 && p.r > 2 * p.b; }
    static bool Bluish(RgbaPixel p) { return p.b > 120 && p.b > 2 * p.r; }

    World world;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem> render;
    StaticBatch* batch = nullptr;
};

TEST_F(StaticBatchScene, MergesTheOpaqueCityAndLetsGoOfWhatChanges) {
    window = test::OpenTestWindow();
    ASSERT_NE(window, nullptr);
    Load(window.get());
    RgbaImage img = Frame();
    // The two opaque boxes are merged; glass, grass and the car are not.
    EXPECT_EQ(batch->mergedCount(), 2u);
    EXPECT_EQ(Collected(), (std::vector<std::string>{"Car", "Glass", "Grass"}));
    EXPECT_TRUE(DevLog::Contains("StaticBatch: City: 2 renderers"));
    const int w = img.width, h = img.height;
    EXPECT_TRUE(Reddish(img.At(w / 2 - w / 8, h / 2)));
    EXPECT_TRUE(Bluish(img.At(w / 2 + w / 8, h / 2)));

    // The red box moves over to the right: it leaves the batch and is
    // drawn where it is now, over the blue one.
    world.Find("City/Red")->transform().SetPosition({2, 0, 7});
    img = Frame();
    EXPECT_EQ(batch->mergedCount(), 1u);
    EXPECT_EQ(Collected(), (std::vector<std::string>{"Car", "Glass", "Grass", "Red"}));
    EXPECT_TRUE(Reddish(img.At(w / 2 + w / 8, h / 2)));
    EXPECT_FALSE(Reddish(img.At(w / 2 - w / 8, h / 2))) << "no stale copy where it stood";

    // The blue one switched off is gone from the picture and from the batch.
    world.Find("City/Blue")->SetActive(false);
    world.Find("City/Red")->SetActive(false);
    img = Frame();
    EXPECT_EQ(batch->mergedCount(), 0u);
    EXPECT_LE(test::ChannelDistance(img.At(w / 2 + w / 8, h / 2), 0x33, 0x66, 0x99), 2)
        << "the sky where both stood";
    // Back on, it is drawn on its own from now on.
    world.Find("City/Blue")->SetActive(true);
    img = Frame();
    EXPECT_EQ(batch->mergedCount(), 0u);
    EXPECT_TRUE(Bluish(img.At(w / 2 + w / 8, h / 2)));

    // A batch switched off hands everything back.
    world.Find("City/Red")->SetActive(true);
    world.Find("City/Red")->transform().SetPosition({-2, 0, 8});
    world.Find("City")->GetComponent<StaticBatch>()->SetEnabled(false);
    EXPECT_EQ(Collected(), (std::vector<std::string>{"Blue", "Car", "Glass", "Grass", "Red"}));
}

TEST_F(StaticBatchScene, HeadlessNothingIsBaked) {
    Load(nullptr);
    for (int i = 0; i < 3; ++i)
        world.Frame(1.0f / 60.0f);
    EXPECT_EQ(batch->mergedCount(), 0u);
    EXPECT_EQ(Collected(), (std::vector<std::string>{"Blue", "Car", "Glass", "Grass", "Red"}));
}

}  // namespace
}  // namespace cd
