#pragma once
// The OpenGL ES 3.0 renderer: the 3D scene seen from its main camera, then the GUI draw list
// on top. Only the window system creates it, with its context current; nothing else here
// touches GL.
//
// Sections: lifecycle · drawing · queries.
// Frames: the scene's left-handed world is turned into GL's right-handed eye space by the
// camera's view matrix alone (Camera::viewMatrix flips z), so meshes are wound for a mirrored
// view and GL's front faces are clockwise. GUI quads are in pixels from the top left.

#include "engine/Assets.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "geometry/Mesh.h"
#include "geometry/Model.h"
#include "render/GeneratedTextures.h"
#include "render/Gui.h"
#include "render/RenderEnvironment.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ts {

class Camera;
class Renderer;
class Scene;

class GlRenderer {
public:
    // --- lifecycle ---
    GlRenderer(AssetPaths assets, ModelLibrary& models);
    // Frees every GL object; the context must still be current.
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    // Compiles the shaders and makes the shared buffers; returns an error, empty on success.
    std::string init();
    // Forgets meshes built for one scene's objects (a new scene was loaded).
    void sceneChanged();

    // --- drawing ---
    // Draws `scene` (may be null) with `environment` and then `gui` into the current frame
    // buffer of `width` x `height` pixels: the shadow map (medium and high quality), opaque
    // items, the sky dome, water and other transparent items, particles, the GUI.
    void drawFrame(const Scene* scene, const Environment& environment,
                   const std::vector<GuiQuad>& gui, int width, int height);
    // Sets how much is drawn from the next frame on (Medium at first).
    void setQuality(RenderQuality quality);
    RenderQuality quality() const { return quality_; }

    // --- queries ---
    // Draw calls issued by the last drawFrame: one per run of scene items sharing a mesh and a
    // texture (opaque items are grouped so; transparent ones keep their far-to-near order),
    // one per run of GUI quads sharing a texture, plus the shadow map's runs, the sky and one
    // per run of particles sharing a sprite and a blending.
    int drawCalls() const { return drawCalls_; }
    // The frame buffer's pixels after drawing, RGBA rows from the top.
    ImageData readPixels(int width, int height) const;

    struct GpuMesh;
    struct GpuTexture;
    struct DrawItem;
    struct ShadowView;

private:
    void drawScene(const Scene& scene, const Camera& camera, const Environment& environment);
    void collectItems(const Scene& scene, const Vec3& eye, std::vector<DrawItem>& out);
    void addRendererItems(const Renderer& renderer, const Vec3& eye, std::vector<DrawItem>& out);
    void addBlobShadows(const Scene& scene, std::vector<DrawItem>& out);
    void setSceneUniforms(const Camera& camera, const Environment& environment,
                          const glm::mat4& viewProjection, const ShadowView* shadow);
    ShadowView fitShadow(const Camera& camera, const Environment& environment,
                         const Vec3& sunDirection) const;
    void drawShadowMap(const std::vector<DrawItem>& items, const ShadowView& view);
    void drawItems(const std::vector<DrawItem>& items, bool transparent);
    void drawSky(const Camera& camera, const Environment& environment,
                 const glm::mat4& viewProjection, const Vec3& sunDirection, const Vec3& sunColor);
    void drawParticles(const Scene& scene, const Camera& camera, const Environment& environment,
                       const glm::mat4& viewProjection);
    void uploadInstances(const std::vector<DrawItem>& items);
    void makeShadowMap();
    void drawGui(const std::vector<GuiQuad>& gui, int width, int height);
    const GpuMesh* builtinMesh(const std::string& name, MeshDetail detail);
    MeshDetail detailFor(const glm::mat4& model, const Vec3& eye) const;
    const GpuMesh* terrainMesh(const Renderer& renderer);
    const GpuTexture& texture(const std::string& key);
    std::unique_ptr<GpuMesh> upload(const MeshData& data) const;

    AssetPaths assets_;
    ModelLibrary& models_;
    unsigned sceneProgram_ = 0;
    unsigned guiProgram_ = 0;
    unsigned shadowProgram_ = 0;
    unsigned skyProgram_ = 0;
    unsigned particleProgram_ = 0;
    unsigned skyVao_ = 0;
    unsigned particleVao_ = 0, particleQuadVbo_ = 0, particleVbo_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0; // texels per side; 1 when no shadow map is drawn
    RenderQuality quality_ = RenderQuality::Medium;
    float time_ = 0.0f;          // game time of the frame, seconds (moves the water)
    unsigned repeatSampler_ = 0; // world textures tile
    unsigned clampSampler_ = 0;  // GUI textures stop at their edges
    unsigned guiVao_ = 0, guiVbo_ = 0, guiIbo_ = 0;
    unsigned instanceVbo_ = 0; // per-instance attributes of the scene items being drawn
    size_t guiIndexQuads_ = 0; // quads the GUI index buffer covers
    std::map<std::string, std::unique_ptr<GpuMesh>> builtins_;
    struct TerrainEntry {
        Ref<Renderer> owner;
        std::unique_ptr<GpuMesh> mesh;
        std::unique_ptr<GpuTexture> heights; // the grid's heights, for the water's shore
        Vec2 origin{0.0f}, extent{0.0f};     // of the grid, object units
        Vec2 range{0.0f};                    // lowest and highest height, object units
    };
    const TerrainEntry* shoreTerrain_ = nullptr; // the first terrain drawn in this frame
    glm::mat4 shoreModel_{1.0f};
    std::map<const Renderer*, TerrainEntry> terrains_;
    std::map<std::string, std::unique_ptr<GpuTexture>> textures_;
    int drawCalls_ = 0;
    float pixelsPerUnit_ = 1.0f; // screen pixels per unit at one unit ahead of the camera
};

} // namespace ts
