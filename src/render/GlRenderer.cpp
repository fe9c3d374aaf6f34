/*
 * Draws a whole frame with OpenGL ES 3: the clear, the scene seen by its main camera, then the GUI
 * on top. drawScene() turns Renderer components into DrawItems, renders the sun's shadow map when
 * quality and light call for one, culls against the camera, and draws opaque items, sky dome,
 * transparent items and particles in that order. Meshes, terrains and textures are uploaded on
 * first use and cached; draw items only borrow them. init() must succeed before anything is drawn,
 * and all GL work, the destructor's included, needs the context current.
 */
#include "render/GlRenderer.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "geometry/Mesh.h"
#include "physics/Physics.h"
#include "physics/TerrainShape.h"
#include "render/Camera.h"
#include "render/GlShaders.h"
#include "render/ParticleEmitter.h"
#include "render/Renderer.h"
#include "render/TextureLoader.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace ts {

// Owns one mesh's GL objects. The destructor deletes them, so a copy would delete the same names
// twice. The caches hold it through a unique_ptr, which also keeps the pointers in DrawItem steady
// when a cache grows.
struct GlRenderer::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Vec3 centre{0.0f}; // bounding sphere, mesh units
    float radius = 0.0f;
    ~GpuMesh() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

// Owns one texture name. The name stays the same when texture() uploads newer pixels into it, so a
// changed image replaces the old one in place.
struct GlRenderer::GpuTexture {
    GLuint id = 0;
    uint32_t version = 0; // of a generated texture, 0 for files
    ~GpuTexture() { glDeleteTextures(1, &id); }
};

// One mesh to draw, with its placement and look. The mesh is borrowed from the builtin or terrain
// cache and has to live until the frame's lists are drawn. drawItems() joins neighbours that agree
// in mesh, texture and material, so model, colour, tiling and emission travel per instance.
struct GlRenderer::DrawItem {
    const GpuMesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    Vec4 color{1.0f};
    std::string texture;
    Vec2 tiling{1.0f};
    int material = shaders::kStandard;
    float emission = 0.0f;
    bool transparent = false;
    bool castShadows = true;
    float distance = 0.0f; // from the eye, for sorting transparent items
};

// The sun's view for the shadow map: world to light clip space, and world to shadow-map
// texture coordinates and depth (0..1).
struct GlRenderer::ShadowView {
    glm::mat4 viewProjection{1.0f};
    glm::mat4 textureMatrix{1.0f};
    // Units from the camera over which the map is fitted; setSceneUniforms() hands it to the
    // shader.
    float distance = 0.0f;
};

namespace {

// What one drawn copy of a mesh carries: the shader's per-instance attributes.
struct Instance {
    glm::mat4 model;
    // Inverse transpose of the model's 3 x 3 part, which keeps normals perpendicular to the
    // surface under uneven scale: a scale of (2, 1, 1) gives (0.5, 1, 1).
    glm::mat3 normalMatrix;
    Vec4 color;
    Vec2 tiling;
    Vec4 params; // x: emission
};

// Shader locations of Instance's fields; a matrix takes one location per column.
constexpr GLuint kModelLocation = 3, kNormalLocation = 7, kColorLocation = 10, kTilingLocation = 11,
                 kParamsLocation = 12, kInstanceLocationEnd = 13;

// One particle as the particle program reads it.
struct ParticleInstance {
    Vec4 centreSize; // world position, width
    Vec4 color;
    Vec4 stretchSpin; // world stretch vector, spin in radians
};

// Texture units of the scene program (see GlShaders.h).
enum Unit : GLint {
    // These numbers serve both as offsets from GL_TEXTURE0 and as values of the sampler uniforms.
    // The main unit has to stay 0, because the particle and GUI passes use a literal 0 for it.
    kMainUnit = 0,
    kShadowUnit,
    kSandUnit,
    kGrassUnit,
    kRockUnit,
    kSnowUnit,
    kDetailUnit,
    kWaterNormalUnit,
    kShoreUnit
};

// Texels per side of the shadow map at each quality (1: none drawn).
int ShadowMapSize(RenderQuality q) {
    return q == RenderQuality::High ? 2048 : q == RenderQuality::Medium ? 1024 : 1;
}

struct GuiVertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
};

// An empty string means success. The shader's name is handed back even when compiling fails, so
// that LinkProgram() can delete it; a longer log is cut to the buffer.
std::string CompileShader(GLenum kind, const char* source, GLuint& out) {
    out = glCreateShader(kind);
    glShaderSource(out, 1, &source, nullptr);
    glCompileShader(out);
    GLint ok = 0;
    glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
    if (ok)
        return {};
    char log[1024] = {};
    glGetShaderInfoLog(out, sizeof log, nullptr, log);
    return std::string("shader does not compile: ") + log;
}

// Compiles both stages and links them, stopping at the first failure and returning its log. If a
// stage fails, no program is created and `out` keeps its value; if linking fails, `out` holds the
// failed program, which the renderer's destructor deletes with the others.
std::string LinkProgram(const char* vertex, const char* fragment, GLuint& out) {
    GLuint vs = 0, fs = 0;
    std::string error = CompileShader(GL_VERTEX_SHADER, vertex, vs);
    if (error.empty())
        error = CompileShader(GL_FRAGMENT_SHADER, fragment, fs);
    if (error.empty()) {
        out = glCreateProgram();
        glAttachShader(out, vs);
        glAttachShader(out, fs);
        glLinkProgram(out);
        GLint ok = 0;
        glGetProgramiv(out, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(out, sizeof log, nullptr, log);
            error = std::string("shaders do not link: ") + log;
        }
    }
    // Shaders attached to a program are only marked for deletion and live as long as it does. A
    // name of 0, left by a stage that was never reached, is ignored.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return error;
}

// Filtering and wrapping come from a sampler object bound to a texture unit, which overrides the
// texture's own settings. One uploaded image can therefore repeat on a mesh and clamp in the GUI.
// The mipmapped filter needs the full chain that UploadPixels() generates.
GLuint MakeSampler(GLint wrap) {
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    return s;
}

// Replaces all pixels and mipmaps of an existing texture name. The texture stays bound to
// whichever unit is active, so a caller that needs a certain binding there must set it afterwards.
void UploadPixels(GLuint id, const ImageData& image) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top-first, so texture coordinate v = 0 is the image's top row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
}

GLint Uniform(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

// Points the instance attributes of the bound vertex array at the instances from `first` on
// in the bound array buffer (ES 3.0 has no base instance for draw calls).
void PointInstanceAttributes(size_t first) {
    const GLsizei stride = sizeof(Instance);
    // This byte offset stands in for the base instance: a run that begins at item 3 reads from 3 *
    // sizeof(Instance). The model's columns go to locations 3 to 6 and the normal matrix's to 7 to
    // 9.
    const size_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(kModelLocation + column, 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)(base + offsetof(Instance, model) + column * sizeof(Vec4)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(
            kNormalLocation + column, 3, GL_FLOAT, GL_FALSE, stride,
            (void*)(base + offsetof(Instance, normalMatrix) + column * sizeof(Vec3)));
    glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(Instance, color)));
    glVertexAttribPointer(kTilingLocation, 2, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(Instance, tiling)));
    glVertexAttribPointer(kParamsLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(Instance, params)));
}

// A name that is not recognised, the empty one included, falls back to the standard material.
int MaterialOf(const std::string& name) {
    return name == "terrain" ? shaders::kTerrain
           : name == "water" ? shaders::kWater
                             : shaders::kStandard;
}

// World matrix of an object: its parents' matrices, then its own translation, rotation, scale.
// Whether a sphere (world) is at least partly inside the view volume of `viewProjection`;
// the planes are the sums and differences of its rows.
bool InView(const glm::mat4& viewProjection, const Vec3& centre, float radius) {
    // glm indexes matrices by column, so after the transpose m[i] is row i. Row 3 plus or minus
    // rows 0, 1 and 2 gives the side, bottom and top, and near and far planes, with their normals
    // pointing inwards.
    const glm::mat4 m = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec4 plane = m[3] + sign * m[axis];
            const float length = glm::length(Vec3(plane));
            // The plane is not normalised, so the radius is multiplied by the normal's length
            // instead. A sphere is rejected only when it lies wholly behind one plane; one just
            // past a corner may still pass, which costs a draw but loses nothing visible.
            if (glm::dot(Vec3(plane), centre) + plane.w < -radius * length)
                return false;
        }
    return true;
}

// Whether what an item draws can be seen at all.
bool Visible(const glm::mat4& viewProjection, const glm::mat4& model, const Vec3& centre,
             float radius) {
    // The longest column stands for the greatest scale. With scales (1, 4, 2) a radius of 0.5
    // grows to 2 in all directions, enough for the stretched axis.
    const float scale = std::max(
        {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return InView(viewProjection, Vec3(model * glm::vec4(centre, 1.0f)), radius * scale);
}

} // namespace

GlRenderer::GlRenderer(AssetPaths assets, ModelLibrary& models)
    : assets_(std::move(assets)), models_(models) {}

GlRenderer::~GlRenderer() {
    // The cached meshes and textures free their GL objects in their own destructors, so the caches
    // are emptied here along with the rest. The glDelete calls below ignore a name of 0.
    builtins_.clear();
    terrains_.clear();
    textures_.clear();
    for (GLuint program :
         {sceneProgram_, guiProgram_, shadowProgram_, skyProgram_, particleProgram_})
        glDeleteProgram(program);
    glDeleteSamplers(1, &repeatSampler_);
    glDeleteSamplers(1, &clampSampler_);
    glDeleteVertexArrays(1, &guiVao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    for (GLuint buffer : {guiVbo_, guiIbo_, instanceVbo_, particleQuadVbo_, particleVbo_})
        glDeleteBuffers(1, &buffer);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
}

std::string GlRenderer::init() {
    // Each program is linked straight into its member. The first failure ends init() with the
    // program's name in front of the message, before any of the buffers and samplers below are
    // made; an empty string means success.
    const struct {
        const char* name;
        const char* vertex;
        const char* fragment;
        unsigned* program;
    } programs[] = {
        {"scene", shaders::kSceneVertex, shaders::kSceneFragment, &sceneProgram_},
        {"GUI", shaders::kGuiVertex, shaders::kGuiFragment, &guiProgram_},
        {"shadow", shaders::kShadowVertex, shaders::kShadowFragment, &shadowProgram_},
        {"sky", shaders::kSkyVertex, shaders::kSkyFragment, &skyProgram_},
        {"particle", shaders::kParticleVertex, shaders::kParticleFragment, &particleProgram_},
    };
    for (const auto& p : programs)
        if (std::string e = LinkProgram(p.vertex, p.fragment, *p.program); !e.empty())
            return std::string(p.name) + " " + e;
    repeatSampler_ = MakeSampler(GL_REPEAT);
    clampSampler_ = MakeSampler(GL_CLAMP_TO_EDGE);
    glGenVertexArrays(1, &guiVao_);
    glGenBuffers(1, &guiVbo_);
    glGenBuffers(1, &guiIbo_);
    glGenBuffers(1, &instanceVbo_);
    // The index buffer binding is part of the vertex array's state, so guiIbo_ is bound while
    // guiVao_ is, and drawGui() later fills it through that binding. The array buffer binding is
    // not; only the attribute pointers remember guiVbo_.
    glBindVertexArray(guiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, guiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, guiIbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const GLsizei stride = sizeof(GuiVertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GuiVertex, position));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GuiVertex, uv));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(GuiVertex, color));
    // Stays without attributes: drawSky() issues three bare vertices, so the sky's vertex shader
    // has to place them itself.
    glGenVertexArrays(1, &skyVao_);

    // Particles: one quad of four corners, drawn as a strip per instance.
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleQuadVbo_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Locations 1 to 3 take the three Vec4 fields of ParticleInstance in order, 16 bytes apart. A
    // field that is added or moved has to be matched here and in drawParticles(). The divisor
    // advances them once per particle, while location 0 steps through the quad's corners.
    for (GLuint location = 1; location <= 3; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              (void*)((location - 1) * sizeof(Vec4)));
    }
    glBindVertexArray(0);

    // Has to exist before makeShadowMap() attaches a texture to it. A nonzero name also tells
    // setQuality() that there is a map to rebuild.
    glGenFramebuffers(1, &shadowFbo_);
    makeShadowMap();
    return {};
}

void GlRenderer::setQuality(RenderQuality quality) {
    if (quality == quality_)
        return;
    // Without a framebuffer only the choice is stored, and init() then builds the map at the
    // matching size.
    quality_ = quality;
    if (shadowFbo_)
        makeShadowMap();
}

void GlRenderer::makeShadowMap() {
    // A depth texture compared in the shader (sampler2DShadow); linear filtering gives a 2 x 2
    // softened edge for free. Low quality keeps a 1 x 1 map so the sampler stays valid.
    glDeleteTextures(1, &shadowTexture_);
    shadowSize_ = ShadowMapSize(quality_);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a comparison: 1 where the reference depth is no farther than
    // the stored one, meaning lit, and 0 behind it. The mode is set on the texture itself, so it
    // holds only while no sampler object overrides it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth and no colour attachment, so colour output and reading are
    // switched off for it.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::sceneChanged() {
    // Points into terrains_, so it is cleared together with the entries. Builtin meshes and
    // textures are kept, as they do not depend on the scene.
    shoreTerrain_ = nullptr;
    terrains_.clear();
}

std::unique_ptr<GlRenderer::GpuMesh> GlRenderer::upload(const MeshData& data) const {
    auto m = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &m->vao);
    glGenBuffers(1, &m->vbo);
    glGenBuffers(1, &m->ibo);
    // From here the vertex array records the index buffer and the attribute pointers. It is
    // unbound again at the end of the setup, so that a later index buffer binding cannot change
    // this mesh.
    glBindVertexArray(m->vao);
    glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
    glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(MeshVertex), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t),
                 data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
    // These attributes are only enabled here, stepping once per instance. Their pointers are set
    // by PointInstanceAttributes(), which has to run before each draw of the mesh.
    for (GLuint location = kModelLocation; location < kInstanceLocationEnd; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    m->indexCount = static_cast<GLsizei>(data.indices.size());
    // The box starts at the first vertex, because starting at zero would stretch it to the origin
    // for a mesh that lies elsewhere. An empty mesh keeps a sphere of radius 0.
    Vec3 lo(0.0f), hi(0.0f);
    if (!data.vertices.empty())
        lo = hi = data.vertices.front().position;
    for (const MeshVertex& v : data.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The sphere goes round the bounding box: a cube from -0.5 to 0.5 gets centre 0 and radius
    // 0.866.
    m->centre = (lo + hi) * 0.5f;
    m->radius = glm::length(hi - lo) * 0.5f;
    return m;
}

const GlRenderer::GpuMesh* GlRenderer::builtinMesh(const std::string& name, MeshDetail detail) {
    // The two detail levels are cached apart, such as "plane" and "plane#low". A name that yields
    // no triangles is cached as well, so it is built once and answers nullptr from then on.
    const std::string key = detail == MeshDetail::Low ? name + "#low" : name;
    auto it = builtins_.find(key);
    if (it == builtins_.end())
        it = builtins_.emplace(key, upload(BuiltinMesh(name, detail))).first;
    return it->second->indexCount > 0 ? it->second.get() : nullptr;
}

namespace {

// The heights of a grid as an 8-bit texture over its lowest to highest sample, for the water's
// shore band; rows along z from the grid's origin.
ImageData HeightImage(const HeightGrid& grid, Vec2& range) {
    constexpr int kSize = 256;
    std::vector<float> h(kSize * kSize);
    // Inverted bounds, so the first sample replaces both.
    range = Vec2(1e30f, -1e30f);
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            // Samples are taken at texel centres: column 0 of 256 lies 0.5 / 256 of the extent in
            // from the origin. The grid's origin and extent are two-dimensional, with z kept in
            // their y.
            const float x = grid.origin.x + grid.extent.x * (c + 0.5f) / kSize;
            const float z = grid.origin.y + grid.extent.y * (r + 0.5f) / kSize;
            h[r * kSize + c] = grid.heightAt(x, z);
            range = Vec2(std::min(range.x, h[r * kSize + c]), std::max(range.y, h[r * kSize + c]));
        }
    ImageData image{kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4, 255), 0};
    // The lower bound keeps a level terrain from dividing by zero; it then stores 0 everywhere.
    // With heights from 10 to 60, a sample of 35 becomes 25 / 50 * 255 = 127.5 and is stored as
    // 128, in the red channel only.
    const float span = std::max(range.y - range.x, 1e-3f);
    for (size_t i = 0; i < h.size(); ++i)
        image.rgba[i * 4] = static_cast<uint8_t>(std::lround((h[i] - range.x) / span * 255.0f));
    return image;
}

} // namespace

const GlRenderer::GpuMesh* GlRenderer::terrainMesh(const Renderer& renderer) {
    auto it = terrains_.find(&renderer);
    // An entry whose owner died belongs to an older renderer at the same address.
    if (it != terrains_.end() && it->second.owner.get() != &renderer) {
        // The shore pointer would dangle once the entry is erased.
        if (shoreTerrain_ == &it->second)
            shoreTerrain_ = nullptr;
        terrains_.erase(it);
        it = terrains_.end();
    }
    if (it == terrains_.end()) {
        // A terrain without a usable grid still gets an entry, with an empty mesh. The warning is
        // therefore logged once for that entry and not on every frame, and the function answers
        // nullptr.
        const auto grid = TerrainGridOf(renderer.object());
        if (!grid)
            Log::Warning("terrain of '" + renderer.object().path() +
                         "' has no usable TerrainShape to build its surface from");
        MeshData data = grid ? TerrainMesh(*grid) : MeshData{};
        TerrainEntry entry;
        entry.owner = Ref<Renderer>(const_cast<Renderer*>(&renderer));
        entry.mesh = upload(data);
        // The height texture exists only beside a mesh with triangles; addRendererItems() tests
        // for it before it picks the shore terrain.
        if (grid && entry.mesh->indexCount > 0) {
            entry.origin = grid->origin;
            entry.extent = grid->extent;
            entry.heights = std::make_unique<GpuTexture>();
            glGenTextures(1, &entry.heights->id);
            UploadPixels(entry.heights->id, HeightImage(*grid, entry.range));
        }
        it = terrains_.emplace(&renderer, std::move(entry)).first;
    }
    return it->second.mesh->indexCount > 0 ? it->second.mesh.get() : nullptr;
}

const GlRenderer::GpuTexture& GlRenderer::texture(const std::string& key) {
    auto it = textures_.find(key);
    const ImageData* generated = key.empty() ? nullptr : GeneratedTextures::Get().find(key);
    // A file is loaded once. A generated image is loaded again when its version in the table
    // differs from the uploaded one, so a new put() under the same key shows on the next use.
    if (it != textures_.end() && (!generated || generated->version == it->second->version))
        return *it->second;
    if (it == textures_.end()) {
        auto t = std::make_unique<GpuTexture>();
        glGenTextures(1, &t->id);
        it = textures_.emplace(key, std::move(t)).first;
    }
    ImageData image;
    std::string error = key.empty() ? "" : TextureLoader::load(assets_, key, image);
    // An empty key and a failed load both give a single white texel. It is cached under the key,
    // so a missing file is reported once and not tried again on each frame.
    if (key.empty() || !error.empty()) {
        if (!error.empty())
            Log::Error(error + "; drawn plain");
        image = ImageData{1, 1, {255, 255, 255, 255}, 0};
    }
    UploadPixels(it->second->id, image);
    // Recorded even after a failed load, so a generated image that could not be loaded is tried
    // again only after its next put().
    it->second->version = generated ? generated->version : 0;
    return *it->second;
}

void GlRenderer::drawFrame(const Scene* scene, const Environment& environment,
                           const std::vector<GuiQuad>& gui, int width, int height) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    const Camera* camera = scene ? Camera::Main(*scene) : nullptr;
    // The background is the environment's sky, else the main camera's clear colour, else the
    // default of a fresh Camera, so the screen is cleared to a known colour even without a scene.
    const Vec3 sky = environment.sky ? *environment.sky
                     : camera        ? Vec3(camera->clearColor)
                                     : Vec3(Camera().clearColor);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    // glClear leaves the depth buffer untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        time_ = camera->engine().time().time;
        drawScene(*scene, *camera, environment);
        // The shadow pass ends by setting the viewport to the engine's screen size, which need not
        // equal this width and height.
        glViewport(0, 0, width, height);
    }
    drawGui(gui, width, height);
}

void GlRenderer::addRendererItems(const Renderer& r, const Vec3& eye, std::vector<DrawItem>& out) {
    const Object& o = r.object();
    const glm::mat4 world = WorldMatrix(o);
    DrawItem item;
    item.color = r.color;
    item.texture = r.texture.path;
    item.tiling = r.tiling;
    item.transparent = r.transparent;
    item.material = MaterialOf(r.material);
    item.emission = r.emission;
    // Terrain and water are kept out of the shadow map whatever the component says.
    item.castShadows = r.castShadows && item.material == shaders::kStandard;
    item.distance = glm::distance(o.position(), eye);
    // A model becomes one item per part, all sharing the renderer's texture, tiling, transparency
    // and distance. Colours multiply, and the stronger of the two emissions wins. A part whose
    // mesh is empty is skipped, and a model that cannot be had draws nothing.
    if (IsModelPath(r.mesh)) {
        std::string error;
        const Model* model = models_.get(r.mesh, error);
        if (!model)
            return;
        for (const ModelPart& part : model->parts) {
            item.model = PartWorldMatrix(o, part);
            item.mesh = builtinMesh(part.mesh, detailFor(item.model, eye));
            item.color = r.color * part.color;
            item.emission = std::max(r.emission, part.emission);
            if (item.mesh)
                out.push_back(item);
        }
        return;
    }
    item.model = world;
    if (r.mesh == "terrain") {
        item.mesh = terrainMesh(r);
        // terrainMesh() has just found or made this entry, so at() cannot miss. The first terrain
        // of the frame that has heights supplies the water's shore band; its matrix is kept to
        // place the heights in the world.
        const TerrainEntry& entry = terrains_.at(&r);
        if (item.mesh && entry.heights && !shoreTerrain_) {
            shoreTerrain_ = &entry;
            shoreModel_ = world;
        }
    } else {
        item.mesh = builtinMesh(r.mesh, detailFor(world, eye));
    }
    if (item.mesh)
        out.push_back(item);
}

MeshDetail GlRenderer::detailFor(const glm::mat4& model, const Vec3& eye) const {
    // Round meshes that cover few pixels lose nothing visible with fewer facets.
    constexpr float kLowDetailPixels = 40.0f;
    // The size on the screen is about size * pixelsPerUnit_ / distance. Both sides are multiplied
    // by the distance, so an eye right at the mesh's origin gets full detail instead of a division
    // by zero. With 935 pixels per unit, a mesh of scale 1 turns low beyond about 23 units.
    const float size = std::max(
        {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const float distance = glm::distance(Vec3(model[3]), eye);
    return size * pixelsPerUnit_ < kLowDetailPixels * distance ? MeshDetail::Low : MeshDetail::Full;
}

void GlRenderer::collectItems(const Scene& scene, const Vec3& eye, std::vector<DrawItem>& out) {
    // Chosen anew on each frame, so a terrain that was disabled stops shaping the shore and a
    // moved one carries it along.
    shoreTerrain_ = nullptr;
    for (const Renderer* r : scene.findComponents<Renderer>())
        if (r->enabled())
            addRendererItems(*r, eye, out);
}

void GlRenderer::addBlobShadows(const Scene& scene, std::vector<DrawItem>& out) {
    // At the lowest quality a soft dark disc on the ground under each aircraft stands in for
    // the shadow map: it shows height and place, which is what a player reads from a shadow.
    constexpr float kReach = 400.0f; // units below an aircraft a blob is still drawn
    // Several renderers can hang under one aircraft. Each is followed to its topmost parent, which
    // is listed once; otherwise the discs would lie on top of each other and darken.
    std::vector<const Object*> aircraft;
    for (const Renderer* r : scene.findComponents<Renderer>()) {
        const Object* root = &r->object();
        while (root->parent())
            root = root->parent();
        if ((root->tag() == "Player" || root->tag() == "AirEnemy") &&
            std::find(aircraft.begin(), aircraft.end(), root) == aircraft.end())
            aircraft.push_back(root);
    }
    for (const Object* a : aircraft) {
        const auto hit = scene.physics().raycast(a->position(), -kUp, kReach);
        if (!hit)
            continue;
        // Fades evenly with height: 100 of the 400 units up gives 0.75, and so an alpha of 0.55 *
        // 0.75 = 0.41.
        const float fade = 1.0f - hit->distance / kReach;
        const float width = 9.0f * std::max(a->localScale().x, a->localScale().z);
        DrawItem blob;
        blob.mesh = builtinMesh("plane", MeshDetail::Full);
        // Lifted a little off the surface, which would otherwise compete with the disc in the
        // depth test.
        blob.model = glm::translate(glm::mat4(1.0f), hit->point + kUp * 0.08f) *
                     glm::scale(glm::mat4(1.0f), Vec3(width, 1.0f, width));
        blob.color = Vec4(0.0f, 0.0f, 0.0f, 0.55f * fade);
        blob.texture = "textures/blob_shadow.png";
        blob.transparent = true;
        blob.castShadows = false;
        blob.emission = 1.0f;
        blob.distance = hit->distance;
        out.push_back(blob);
    }
}

GlRenderer::ShadowView GlRenderer::fitShadow(const Camera& camera, const Environment& environment,
                                             const Vec3& sunDirection) const {
    // A box round the part of the view nearer than the shadow distance, seen along the sun;
    // its centre moves in whole texels so the shadows' edges do not crawl as the camera moves.
    ShadowView view;
    // Never beyond the far plane, as nothing is seen there and the map's texels would be spread
    // thinner for it.
    view.distance = std::min(environment.shadows.distance, camera.farPlane);
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const Object& eye = camera.object();
    const float d = view.distance;
    const float halfHeight = d * tanHalf, halfWidth = halfHeight * camera.aspect();
    const Vec3 farCentre = eye.position() + eye.forward() * d;
    // The centre lies halfway to the far end and the radius reaches a far corner, so the box keeps
    // its size however the camera turns. For distance 100, 60 degrees and aspect 1 the half sizes
    // are 57.7, and the radius is the root of 2500 + 3333 + 3333, about 95.7.
    Vec3 centre = (eye.position() + farCentre) * 0.5f;
    const float radius =
        glm::length(farCentre + eye.right() * halfWidth + eye.up() * halfHeight - centre);
    // lookAt breaks down when the up vector is parallel to the view, so a sun almost straight
    // overhead switches to another axis.
    const Vec3 up = std::abs(sunDirection.y) > 0.99f ? kForward : kUp;
    glm::mat4 lightView = glm::lookAt(centre - sunDirection * radius, centre, up);
    const float texel = 2.0f * radius / static_cast<float>(shadowSize_);
    glm::vec4 snapped = lightView * glm::vec4(centre, 1.0f);
    snapped.x = std::floor(snapped.x / texel) * texel;
    snapped.y = std::floor(snapped.y / texel) * texel;
    centre = Vec3(glm::inverse(lightView) * snapped);
    constexpr float kAbove = 600.0f; // units towards the sun that casters may stand
    lightView = glm::lookAt(centre - sunDirection * kAbove, centre, up);
    // Width and height span the sphere. The depth range starts near the sun-side eye and ends one
    // radius past the sphere's far side, which lies at kAbove plus one radius.
    const glm::mat4 projection =
        glm::ortho(-radius, radius, -radius, radius, 1.0f, kAbove + radius * 2.0f);
    view.viewProjection = projection * lightView;
    // Maps clip coordinates from -1..1 to 0..1: the scale is applied first, so -1 becomes -0.5 and
    // then 0. The projection is orthographic and leaves w at 1, so no division is needed.
    const glm::mat4 toTexture =
        glm::translate(glm::mat4(1.0f), Vec3(0.5f)) * glm::scale(glm::mat4(1.0f), Vec3(0.5f));
    view.textureMatrix = toTexture * view.viewProjection;
    return view;
}

void GlRenderer::uploadInstances(const std::vector<DrawItem>& items) {
    std::vector<Instance> instances;
    // One instance per item in the same order, so an item's index in the list is also its index in
    // the buffer. The draw loops rely on this when they pass `begin`.
    instances.reserve(items.size());
    for (const DrawItem& item : items)
        instances.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model))),
                             item.color, item.tiling, Vec4(item.emission, 0.0f, 0.0f, 0.0f)});
    // Stays bound for the draw loops: PointInstanceAttributes() takes its data from this binding,
    // and changing the vertex array does not alter it. A mesh upload would rebind it, so none may
    // happen between here and the draws.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Replaces the whole content, so each pass has to issue its draws before the next one uploads.
    glBufferData(GL_ARRAY_BUFFER, instances.size() * sizeof(Instance), instances.data(),
                 GL_STREAM_DRAW);
}

void GlRenderer::drawShadowMap(const std::vector<DrawItem>& items, const ShadowView& view) {
    std::vector<DrawItem> casters;
    // Tested against the sun's box and not the camera's view, because something off the screen can
    // still throw a shadow into it.
    for (const DrawItem& item : items)
        if (item.castShadows && !item.transparent &&
            Visible(view.viewProjection, item.model, item.mesh->centre, item.mesh->radius))
            casters.push_back(item);
    // Only the shape matters for depth, so sorting by mesh address alone brings equal meshes
    // together, whatever their texture or material.
    std::sort(casters.begin(), casters.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both faces, pushed back a little: thin parts (rotor blades, boards) still cast, and lit
    // surfaces do not shadow themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(Uniform(shadowProgram_, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection));
    uploadInstances(casters);
    // One instanced call per run of equal meshes: six casters with meshes A A A B B C give three
    // calls, starting at instances 0, 3 and 5.
    for (size_t begin = 0; begin < casters.size();) {
        size_t end = begin + 1;
        while (end < casters.size() && casters[end].mesh == casters[begin].mesh)
            ++end;
        glBindVertexArray(casters[begin].mesh->vao);
        PointInstanceAttributes(begin);
        glDrawElementsInstanced(GL_TRIANGLES, casters[begin].mesh->indexCount, GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(end - begin));
        ++drawCalls_;
        begin = end;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Later passes draw to the default framebuffer and expect it to be bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::setSceneUniforms(const Camera& camera, const Environment& environment,
                                  const glm::mat4& viewProjection, const ShadowView* shadow) {
    const Vec3 eye = camera.object().position();
    const FrameLighting lights = GatherLighting(camera.scene(), environment, eye);
    const Vec3 sky = environment.sky ? *environment.sky : Vec3(camera.clearColor);
    const Vec3 fogColor = environment.fog.color ? *environment.fog.color : sky;
    const GLuint p = sceneProgram_;
    // Uniform values belong to the program and outlast a switch to another one. Set once here,
    // they serve the opaque and the transparent items, even with the sky drawn in between.
    glUseProgram(p);
    glUniformMatrix4fv(Uniform(p, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1f(Uniform(p, "uTime"), time_);
    glUniform3fv(Uniform(p, "uAmbient"), 1, glm::value_ptr(lights.ambient));
    glUniform3fv(Uniform(p, "uSunDirection"), 1, glm::value_ptr(lights.sunDirection));
    glUniform3fv(Uniform(p, "uSunColor"), 1, glm::value_ptr(lights.sunColor));
    glUniform3fv(Uniform(p, "uEye"), 1, glm::value_ptr(eye));
    glUniform3fv(Uniform(p, "uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform3f(Uniform(p, "uFog"), environment.fog.start, environment.fog.end,
                environment.fog.enabled ? 1.0f : 0.0f);
    // The water reflects the dome, or a flat sky brightening a little towards the zenith.
    const Vec3 zenith = environment.dome ? environment.dome->zenith : sky * 0.8f;
    glUniform3fv(Uniform(p, "uZenith"), 1, glm::value_ptr(zenith));
    glUniform3fv(Uniform(p, "uHorizon"), 1, glm::value_ptr(sky));
    // Two arrays filled in step, so index i is the same light in both; the range travels in w.
    // Without lights nothing is uploaded, because there would be no first element to point at.
    std::vector<Vec4> positions;
    std::vector<Vec3> colors;
    for (const PointLightSample& point : lights.points) {
        positions.emplace_back(point.position, point.range);
        colors.push_back(point.color);
    }
    glUniform1i(Uniform(p, "uPointCount"), static_cast<GLint>(positions.size()));
    if (!positions.empty()) {
        glUniform4fv(Uniform(p, "uPointPositionRange"), (GLsizei)positions.size(),
                     glm::value_ptr(positions[0]));
        glUniform3fv(Uniform(p, "uPointColor"), (GLsizei)colors.size(), glm::value_ptr(colors[0]));
    }
    glUniformMatrix4fv(Uniform(p, "uShadowMatrix"), 1, GL_FALSE,
                       glm::value_ptr(shadow ? shadow->textureMatrix : glm::mat4(1.0f)));
    // In order: whether a map was drawn, the shadow strength, the distance it covers, and the size
    // of one texel, which is 1 / 2048 at high quality.
    glUniform4f(Uniform(p, "uShadow"), shadow ? 1.0f : 0.0f, environment.shadows.strength,
                shadow ? shadow->distance : 1.0f, 1.0f / static_cast<float>(shadowSize_));
    glUniform1i(Uniform(p, "uShadowTaps"), quality_ == RenderQuality::High ? 9 : 1);
    const TerrainLook& t = environment.terrain;
    glUniform4f(Uniform(p, "uTerrain"), t.sandTop, t.snowLine, t.rockSlope, 1.0f / t.tile);
    glUniform1f(Uniform(p, "uDetailDistance"), quality_ == RenderQuality::Low ? 0.0f : t.detail);
    const WaterLook& w = environment.water;
    glUniform3fv(Uniform(p, "uDeep"), 1, glm::value_ptr(w.deep));
    glUniform3fv(Uniform(p, "uShallow"), 1, glm::value_ptr(w.shallow));
    glUniform4f(Uniform(p, "uWater"), w.waveHeight, w.waveSpeed, std::max(w.shore, 1e-3f),
                w.opacity);
    if (shoreTerrain_) {
        // Two opposite corners of the terrain in world space. The rectangle goes over as the low
        // corner and one over the size, so (x - lo.x) * scale runs from 0 to 1 across it. From
        // -500 to 500, x = 0 gives 500 * 0.001 = 0.5.
        const Vec3 lo = Vec3(
            shoreModel_ * glm::vec4(shoreTerrain_->origin.x, 0.0f, shoreTerrain_->origin.y, 1.0f));
        const Vec2 far = shoreTerrain_->origin + shoreTerrain_->extent;
        const Vec3 hi = Vec3(shoreModel_ * glm::vec4(far.x, 0.0f, far.y, 1.0f));
        const float baseY = shoreModel_[3].y, scaleY = glm::length(Vec3(shoreModel_[1]));
        glUniform4f(Uniform(p, "uShoreRect"), lo.x, lo.z, 1.0f / std::max(hi.x - lo.x, 1e-3f),
                    1.0f / std::max(hi.z - lo.z, 1e-3f));
        // The heights were stored in the terrain's own units, so their range is scaled and raised
        // into the world: with base 10 and scale 2, a height of 35 stands at 80. The last value is
        // 1 only when a terrain supplies heights.
        glUniform3f(Uniform(p, "uShoreRange"), baseY + shoreTerrain_->range.x * scaleY,
                    baseY + shoreTerrain_->range.y * scaleY, 1.0f);
    } else {
        glUniform3f(Uniform(p, "uShoreRange"), 0.0f, 0.0f, 0.0f);
    }
    const struct {
        const char* name;
        GLint unit;
    } samplers[] = {{"uTexture", kMainUnit},      {"uShadowMap", kShadowUnit},
                    {"uSand", kSandUnit},         {"uGrass", kGrassUnit},
                    {"uRock", kRockUnit},         {"uSnow", kSnowUnit},
                    {"uDetail", kDetailUnit},     {"uWaterNormal", kWaterNormalUnit},
                    {"uShoreHeights", kShoreUnit}};
    for (const auto& s : samplers)
        glUniform1i(Uniform(p, s.name), s.unit);
    const struct {
        GLint unit;
        const std::string& key;
    } layers[] = {
        {kSandUnit, t.sand}, {kGrassUnit, t.grass}, {kRockUnit, t.rock}, {kSnowUnit, t.snow}};
    for (const auto& l : layers) {
        // The unit is made active before texture() runs, since an upload on first use binds to the
        // active unit and would otherwise replace another layer's texture.
        glActiveTexture(GL_TEXTURE0 + l.unit);
        glBindTexture(GL_TEXTURE_2D, texture(l.key).id);
        glBindSampler(l.unit, repeatSampler_);
    }
    const struct {
        GLint unit;
        const char* key;
    } fixed[] = {{kDetailUnit, "textures/terrain_detail.png"},
                 {kWaterNormalUnit, "textures/water_normal.png"}};
    for (const auto& f : fixed) {
        glActiveTexture(GL_TEXTURE0 + f.unit);
        glBindTexture(GL_TEXTURE_2D, texture(f.key).id);
        glBindSampler(f.unit, repeatSampler_);
    }
    glActiveTexture(GL_TEXTURE0 + kShoreUnit);
    // Without a shore terrain the white texel keeps the unit filled.
    glBindTexture(GL_TEXTURE_2D, shoreTerrain_ ? shoreTerrain_->heights->id : texture("").id);
    // Clamping makes places past the terrain's edge read its border heights instead of wrapping
    // round to the opposite side.
    glBindSampler(kShoreUnit, clampSampler_);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // No sampler object on this unit: one made by MakeSampler() would override the texture's
    // compare mode, which the shadow lookup needs.
    glBindSampler(kShadowUnit, 0);
    // Leaves unit 0 active with the repeating sampler that tiled textures need; the particle and
    // GUI passes switch it to clamping for themselves.
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(kMainUnit, repeatSampler_);
}

void GlRenderer::drawScene(const Scene& scene, const Camera& camera,
                           const Environment& environment) {
    const Vec3 eye = camera.object().position();
    const glm::mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
    // Pixels covered by one unit at distance 1: for 1080 rows and 60 degrees, 540 / 0.577 is about
    // 935. It has to be set before collectItems(), because detailFor() reads it to choose each
    // mesh's detail.
    pixelsPerUnit_ = static_cast<float>(camera.engine().screenHeight()) * 0.5f /
                     std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const FrameLighting lights = GatherLighting(scene, environment, eye);
    // A black sun or a strength of 0 skips the shadow map and the blobs alike.
    const bool sunny = glm::length(lights.sunColor) > 1e-3f && environment.shadows.strength > 0.0f;

    std::vector<DrawItem> all, opaque, transparent;
    collectItems(scene, eye, all);
    if (quality_ == RenderQuality::Low && sunny)
        addBlobShadows(scene, all);
    std::optional<ShadowView> shadow;
    if (quality_ != RenderQuality::Low && sunny) {
        shadow = fitShadow(camera, environment, lights.sunDirection);
        drawShadowMap(all, *shadow);
        // drawShadowMap() leaves the viewport at the size of its map.
        glViewport(0, 0, camera.engine().screenWidth(), camera.engine().screenHeight());
    }
    // Items are moved out of the list here, so this has to follow the shadow pass, which needs all
    // of them, including those outside the camera's view.
    for (DrawItem& item : all)
        if (Visible(viewProjection, item.model, item.mesh->centre, item.mesh->radius))
            (item.transparent ? transparent : opaque).push_back(std::move(item));
    // Opaque items grouped by material, texture and mesh; transparent ones from far to near.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return std::tie(a.material, a.texture, a.mesh) < std::tie(b.material, b.texture, b.mesh);
    });
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    setSceneUniforms(camera, environment, viewProjection, shadow ? &*shadow : nullptr);
    // Opaque items fill the depth buffer first. The sky then covers only the pixels they left
    // open, and transparent items and particles blend over both.
    drawItems(opaque, false);
    if (environment.dome)
        drawSky(camera, environment, viewProjection, lights.sunDirection, lights.sunColor);
    // drawSky() has made its own program current, while drawItems() sets the material on the scene
    // program and draws with it.
    glUseProgram(sceneProgram_);
    drawItems(transparent, true);
    drawParticles(scene, camera, environment, viewProjection);
}

void GlRenderer::drawItems(const std::vector<DrawItem>& items, bool transparent) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    // Front faces run clockwise on the screen; a mesh wound the other way would have its outer
    // side culled.
    glFrontFace(GL_CW);
    // Transparent surfaces are hidden by nearer solid ones but write no depth themselves, so they
    // cannot cut away transparent parts or particles drawn after them.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    uploadInstances(items);
    glActiveTexture(GL_TEXTURE0);
    const GLint materialUniform = Uniform(sceneProgram_, "uMaterial");
    int material = -1;
    // One instanced draw call per run of items that share a material, a mesh and a texture;
    // the order of the items, and so the blending of transparent ones, is kept.
    for (size_t begin = 0; begin < items.size();) {
        size_t end = begin + 1;
        while (end < items.size() && items[end].mesh == items[begin].mesh &&
               items[end].texture == items[begin].texture &&
               items[end].material == items[begin].material)
            ++end;
        if (items[begin].material != material) {
            material = items[begin].material;
            glUniform1i(materialUniform, material);
        }
        glBindTexture(GL_TEXTURE_2D, texture(items[begin].texture).id);
        glBindVertexArray(items[begin].mesh->vao);
        PointInstanceAttributes(begin);
        glDrawElementsInstanced(GL_TRIANGLES, items[begin].mesh->indexCount, GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(end - begin));
        ++drawCalls_;
        begin = end;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawSky(const Camera& camera, const Environment& environment,
                         const glm::mat4& viewProjection, const Vec3& sunDirection,
                         const Vec3& sunColor) {
    const SkyDome& dome = *environment.dome;
    // Without a fog colour of its own, fog takes the dome's horizon colour.
    const Vec3 fogColor = environment.fog.color ? *environment.fog.color : dome.horizon;
    const GLuint p = skyProgram_;
    glUseProgram(p);
    // The camera sits at the centre of the dome: directions come from the view alone.
    glUniformMatrix4fv(Uniform(p, "uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(Uniform(p, "uEye"), 1, glm::value_ptr(camera.object().position()));
    glUniform3fv(Uniform(p, "uZenith"), 1, glm::value_ptr(dome.zenith));
    glUniform3fv(Uniform(p, "uHorizon"), 1, glm::value_ptr(dome.horizon));
    glUniform3fv(Uniform(p, "uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform3f(Uniform(p, "uFog"), environment.fog.start, environment.fog.end,
                environment.fog.enabled ? 1.0f : 0.0f);
    glUniform3fv(Uniform(p, "uSunDirection"), 1, glm::value_ptr(sunDirection));
    // The disc keeps the sun's hue at full brightness, so a dim evening sun still shows.
    const float peak = std::max({sunColor.r, sunColor.g, sunColor.b, 1e-3f});
    // Dividing by the brightest channel turns (0.4, 0.2, 0.1) into (1, 0.5, 0.25). An almost black
    // sun gets a black disc instead of a blown-up hue.
    const Vec3 disc = glm::length(sunColor) > 1e-3f ? sunColor / peak : Vec3(0.0f);
    glUniform3fv(Uniform(p, "uSunDisc"), 1, glm::value_ptr(disc));
    // The size goes over as the cosine of its angle: 2 degrees gives about 0.9994, and a size of 0
    // gives 1, a disc without width.
    glUniform3f(Uniform(p, "uSunShape"),
                dome.sunSize > 0.0f ? std::cos(glm::radians(dome.sunSize)) : 1.0f, dome.sunGlow,
                dome.stars);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL); // only where nothing nearer was drawn
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawParticles(const Scene& scene, const Camera& camera,
                               const Environment& environment, const glm::mat4& viewProjection) {
    struct Run {
        bool additive;
        std::string sprite;
        std::vector<std::pair<float, ParticleInstance>> particles; // distance, particle
    };
    std::vector<Run> runs;
    const Vec3 eye = camera.object().position();
    for (const ParticleEmitter* e : scene.findComponents<ParticleEmitter>()) {
        if (!e->enabled() || e->particles().empty())
            continue;
        // One run per pair of blend mode and sprite, so emitters that share both are sorted
        // together and drawn in one call.
        auto run = std::find_if(runs.begin(), runs.end(), [&](const Run& r) {
            return r.additive == e->additive && r.sprite == e->sprite.path;
        });
        if (run == runs.end())
            run = runs.insert(runs.end(), Run{e->additive, e->sprite.path, {}});
        for (const ParticleEmitter::Particle& p : e->particles()) {
            const Vec3 at = e->worldPosition(p);
            run->particles.push_back(
                {glm::distance(at, eye),
                 {Vec4(at, e->sizeOf(p)), e->colorOf(p), Vec4(e->stretchOf(p), p.spin)}});
        }
    }
    if (runs.empty())
        return;
    // Blended smoke first, from far to near within each sprite, then the light-adding ones.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.additive < b.additive; });
    std::vector<ParticleInstance> all;
    for (Run& r : runs) {
        // Added light gives the same sum in any order, so only the blended runs need sorting.
        if (!r.additive)
            std::sort(r.particles.begin(), r.particles.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
        // Laid out in the order of the runs, so the particles of a run form one block that `first`
        // can count its way to when drawing.
        for (const auto& p : r.particles)
            all.push_back(p.second);
    }
    const Object& o = camera.object();
    const Vec3 sky = environment.sky ? *environment.sky : Vec3(camera.clearColor);
    const GLuint p = particleProgram_;
    glUseProgram(p);
    glUniformMatrix4fv(Uniform(p, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(Uniform(p, "uCameraRight"), 1, glm::value_ptr(o.right()));
    glUniform3fv(Uniform(p, "uCameraUp"), 1, glm::value_ptr(o.up()));
    glUniform3fv(Uniform(p, "uCameraForward"), 1, glm::value_ptr(o.forward()));
    glUniform3fv(Uniform(p, "uEye"), 1, glm::value_ptr(eye));
    const Vec3 fogColor = environment.fog.color ? *environment.fog.color : sky;
    glUniform3fv(Uniform(p, "uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform3f(Uniform(p, "uFog"), environment.fog.start, environment.fog.end,
                environment.fog.enabled ? 1.0f : 0.0f);
    glUniform1i(Uniform(p, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, all.size() * sizeof(ParticleInstance), all.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    // Solid things hide particles, but particles do not hide each other or leave a mark in the
    // depth buffer.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    size_t first = 0;
    for (const Run& r : runs) {
        glUniform1i(Uniform(p, "uAdditive"), r.additive ? 1 : 0);
        if (r.additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, texture(r.sprite).id);
        // The pointers are moved to the run's first particle before each draw. After a run of 10,
        // the next one starts at byte 10 * 48 = 480.
        for (GLuint location = 1; location <= 3; ++location)
            glVertexAttribPointer(
                location, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                (void*)(first * sizeof(ParticleInstance) + (location - 1) * sizeof(Vec4)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(r.particles.size()));
        ++drawCalls_;
        first += r.particles.size();
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindSampler(0, repeatSampler_);
}

void GlRenderer::drawGui(const std::vector<GuiQuad>& gui, int width, int height) {
    if (gui.empty() || width <= 0 || height <= 0)
        return;
    std::vector<GuiVertex> vertices;
    vertices.reserve(gui.size() * 4);
    for (const GuiQuad& q : gui) {
        // The texture corners go round the quad: (u0, v0), (u1, v0), (u1, v1), (u0, v1). The
        // quad's own corners have to come in the same order, and the index pattern 0 1 2, 0 2 3
        // splits it along the diagonal.
        const Vec2 uvs[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
        for (int i = 0; i < 4; ++i)
            vertices.push_back({q.corners[i], uvs[i], q.color});
    }
    glBindVertexArray(guiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, guiVbo_);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(GuiVertex), vertices.data(),
                 GL_STREAM_DRAW);
    // The pattern is the same for all quads, so the buffer is refilled only when the list outgrows
    // it, and then at least doubled: 130 quads after room for 100 make room for 200. The upload
    // goes to guiIbo_ only because guiVao_ is bound.
    if (guiIndexQuads_ < gui.size()) {
        guiIndexQuads_ = std::max(gui.size(), guiIndexQuads_ * 2);
        std::vector<uint32_t> indices;
        for (uint32_t i = 0; i < guiIndexQuads_; ++i)
            indices.insert(indices.end(),
                           {4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(),
                     GL_STATIC_DRAW);
    }
    glUseProgram(guiProgram_);
    glUniform2f(Uniform(guiProgram_, "uScreen"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform1i(Uniform(guiProgram_, "uTexture"), 0);
    glBindSampler(0, clampSampler_);
    // Without a depth test the order of the list alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that blending does not wear it down. Drawing at 0.5 over an
    // alpha of 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // One draw call per run of quads that share a texture; the list's order is kept.
    for (size_t begin = 0; begin < gui.size();) {
        size_t end = begin + 1;
        while (end < gui.size() && gui[end].texture == gui[begin].texture)
            ++end;
        glBindTexture(GL_TEXTURE_2D, texture(std::string(gui[begin].texture)).id);
        // Six indices of four bytes per quad, so a run that begins at quad 3 starts at byte 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - begin) * 6), GL_UNSIGNED_INT,
                       (void*)(begin * 6 * sizeof(uint32_t)));
        ++drawCalls_;
        begin = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

ImageData GlRenderer::readPixels(int width, int height) const {
    ImageData image;
    image.width = width;
    image.height = height;
    // Widened before multiplying, so the byte count of a large image does not overflow an int.
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL reads rows from the bottom; images keep them from the top.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps each row with its mirror up to the middle: of 5 rows, 0 and 4 change places, then 1
    // and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(image.rgba.begin() + y * row, image.rgba.begin() + (y + 1) * row,
                         image.rgba.begin() + (height - 1 - y) * row);
    return image;
}

} // namespace ts
