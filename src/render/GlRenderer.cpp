#include "render/GlRenderer.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "geometry/Mesh.h"
#include "physics/TerrainShape.h"
#include "render/Camera.h"
#include "render/Renderer.h"
#include "render/TextureLoader.h"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace ts {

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

struct GlRenderer::GpuTexture {
    GLuint id = 0;
    uint32_t version = 0; // of a generated texture, 0 for files
    ~GpuTexture() { glDeleteTextures(1, &id); }
};

struct GlRenderer::DrawItem {
    const GpuMesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    Vec4 color{1.0f};
    std::string texture;
    Vec2 tiling{1.0f};
    bool transparent = false;
    float distance = 0.0f; // from the eye, for sorting transparent items
};

namespace {

const char* kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: see Instance below.
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec2 aTiling;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * aTiling;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

const char* kSceneFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColor[8];
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog; // start, end, on
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 n = normalize(vNormal);
    // Sky light from above is a little brighter than light bounced from below.
    vec3 light = uAmbient * (0.8 + 0.2 * n.y);
    light += uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPositionRange[i].xyz - vWorld;
        float d = length(toLight);
        float falloff = clamp(1.0 - d / uPointPositionRange[i].w, 0.0, 1.0);
        float facing = max(dot(n, toLight / max(d, 1e-4)), 0.0) * 0.75 + 0.25;
        light += uPointColor[i] * falloff * falloff * facing;
    }
    vec3 color = base.rgb * light;
    float fog = uFog.z * clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

const char* kGuiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kGuiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// What one drawn copy of a mesh carries: the shader's per-instance attributes.
struct Instance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    Vec4 color;
    Vec2 tiling;
};

// Shader locations of Instance's fields; a matrix takes one location per column.
constexpr GLuint kModelLocation = 3, kNormalLocation = 7, kColorLocation = 10, kTilingLocation = 11,
                 kInstanceLocationEnd = 12;

struct GuiVertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
};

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
    glDeleteShader(vs);
    glDeleteShader(fs);
    return error;
}

GLuint MakeSampler(GLint wrap) {
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    return s;
}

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
}

// World matrix of an object: its parents' matrices, then its own translation, rotation, scale.
glm::mat4 WorldMatrix(const Object& o) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), o.localPosition()) *
                            glm::mat4_cast(o.localRotation()) *
                            glm::scale(glm::mat4(1.0f), o.localScale());
    return o.parent() ? WorldMatrix(*o.parent()) * local : local;
}

// Whether a sphere (world) is at least partly inside the view volume of `viewProjection`;
// the planes are the sums and differences of its rows.
bool InView(const glm::mat4& viewProjection, const Vec3& centre, float radius) {
    const glm::mat4 m = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec4 plane = m[3] + sign * m[axis];
            const float length = glm::length(Vec3(plane));
            if (glm::dot(Vec3(plane), centre) + plane.w < -radius * length)
                return false;
        }
    return true;
}

// Whether what an item draws can be seen at all.
bool Visible(const glm::mat4& viewProjection, const glm::mat4& model, const Vec3& centre,
             float radius) {
    const float scale = std::max(
        {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return InView(viewProjection, Vec3(model * glm::vec4(centre, 1.0f)), radius * scale);
}

// The child of `o` named `name`, or nullptr.
const Object* ChildNamed(const Object& o, const std::string& name) {
    for (const Object* c : o.children())
        if (c->name() == name)
            return c;
    return nullptr;
}

} // namespace

GlRenderer::GlRenderer(AssetPaths assets, ModelLibrary& models)
    : assets_(std::move(assets)), models_(models) {}

GlRenderer::~GlRenderer() {
    builtins_.clear();
    terrains_.clear();
    textures_.clear();
    glDeleteProgram(sceneProgram_);
    glDeleteProgram(guiProgram_);
    glDeleteSamplers(1, &repeatSampler_);
    glDeleteSamplers(1, &clampSampler_);
    glDeleteVertexArrays(1, &guiVao_);
    glDeleteBuffers(1, &guiVbo_);
    glDeleteBuffers(1, &guiIbo_);
    glDeleteBuffers(1, &instanceVbo_);
}

std::string GlRenderer::init() {
    if (std::string e = LinkProgram(kSceneVertex, kSceneFragment, sceneProgram_); !e.empty())
        return "scene " + e;
    if (std::string e = LinkProgram(kGuiVertex, kGuiFragment, guiProgram_); !e.empty())
        return "GUI " + e;
    repeatSampler_ = MakeSampler(GL_REPEAT);
    clampSampler_ = MakeSampler(GL_CLAMP_TO_EDGE);
    glGenVertexArrays(1, &guiVao_);
    glGenBuffers(1, &guiVbo_);
    glGenBuffers(1, &guiIbo_);
    glGenBuffers(1, &instanceVbo_);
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
    glBindVertexArray(0);
    return {};
}

void GlRenderer::sceneChanged() {
    terrains_.clear();
}

std::unique_ptr<GlRenderer::GpuMesh> GlRenderer::upload(const MeshData& data) const {
    auto m = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &m->vao);
    glGenBuffers(1, &m->vbo);
    glGenBuffers(1, &m->ibo);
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
    for (GLuint location = kModelLocation; location < kInstanceLocationEnd; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    m->indexCount = static_cast<GLsizei>(data.indices.size());
    Vec3 lo(0.0f), hi(0.0f);
    if (!data.vertices.empty())
        lo = hi = data.vertices.front().position;
    for (const MeshVertex& v : data.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    m->centre = (lo + hi) * 0.5f;
    m->radius = glm::length(hi - lo) * 0.5f;
    return m;
}

const GlRenderer::GpuMesh* GlRenderer::builtinMesh(const std::string& name, MeshDetail detail) {
    const std::string key = detail == MeshDetail::Low ? name + "#low" : name;
    auto it = builtins_.find(key);
    if (it == builtins_.end())
        it = builtins_.emplace(key, upload(BuiltinMesh(name, detail))).first;
    return it->second->indexCount > 0 ? it->second.get() : nullptr;
}

const GlRenderer::GpuMesh* GlRenderer::terrainMesh(const Renderer& renderer) {
    auto it = terrains_.find(&renderer);
    // An entry whose owner died belongs to an older renderer at the same address.
    if (it != terrains_.end() && it->second.owner.get() != &renderer) {
        terrains_.erase(it);
        it = terrains_.end();
    }
    if (it == terrains_.end()) {
        const auto grid = TerrainGridOf(renderer.object());
        if (!grid)
            Log::Warning("terrain of '" + renderer.object().path() +
                         "' has no usable TerrainShape to build its surface from");
        MeshData data = grid ? TerrainMesh(*grid) : MeshData{};
        TerrainEntry entry{Ref<Renderer>(const_cast<Renderer*>(&renderer)), upload(data)};
        it = terrains_.emplace(&renderer, std::move(entry)).first;
    }
    return it->second.mesh->indexCount > 0 ? it->second.mesh.get() : nullptr;
}

const GlRenderer::GpuTexture& GlRenderer::texture(const std::string& key) {
    auto it = textures_.find(key);
    const ImageData* generated = key.empty() ? nullptr : GeneratedTextures::Get().find(key);
    if (it != textures_.end() && (!generated || generated->version == it->second->version))
        return *it->second;
    if (it == textures_.end()) {
        auto t = std::make_unique<GpuTexture>();
        glGenTextures(1, &t->id);
        it = textures_.emplace(key, std::move(t)).first;
    }
    ImageData image;
    std::string error = key.empty() ? "" : TextureLoader::load(assets_, key, image);
    if (key.empty() || !error.empty()) {
        if (!error.empty())
            Log::Error(error + "; drawn plain");
        image = ImageData{1, 1, {255, 255, 255, 255}, 0};
    }
    UploadPixels(it->second->id, image);
    it->second->version = generated ? generated->version : 0;
    return *it->second;
}

void GlRenderer::drawFrame(const Scene* scene, const Environment& environment,
                           const std::vector<GuiQuad>& gui, int width, int height) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    const Camera* camera = scene ? Camera::Main(*scene) : nullptr;
    const Vec3 sky = environment.sky ? *environment.sky
                     : camera        ? Vec3(camera->clearColor)
                                     : Vec3(Camera().clearColor);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera)
        drawScene(*scene, *camera, environment);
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
    item.distance = glm::distance(o.position(), eye);
    if (IsModelPath(r.mesh)) {
        std::string error;
        const Model* model = models_.get(r.mesh, error);
        if (!model)
            return;
        for (const ModelPart& part : model->parts) {
            const Object* child = ChildNamed(o, part.name);
            item.model = (child ? WorldMatrix(*child) : world) * part.localMatrix();
            item.mesh = builtinMesh(part.mesh, detailFor(item.model, eye));
            item.color = r.color * part.color;
            if (item.mesh)
                out.push_back(item);
        }
        return;
    }
    item.model = world;
    item.mesh = r.mesh == "terrain" ? terrainMesh(r) : builtinMesh(r.mesh, detailFor(world, eye));
    if (item.mesh)
        out.push_back(item);
}

MeshDetail GlRenderer::detailFor(const glm::mat4& model, const Vec3& eye) const {
    // Round meshes that cover few pixels lose nothing visible with fewer facets.
    constexpr float kLowDetailPixels = 40.0f;
    const float size = std::max(
        {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const float distance = glm::distance(Vec3(model[3]), eye);
    return size * pixelsPerUnit_ < kLowDetailPixels * distance ? MeshDetail::Low : MeshDetail::Full;
}

void GlRenderer::collectItems(const Scene& scene, const Vec3& eye, std::vector<DrawItem>& out) {
    for (const Renderer* r : scene.findComponents<Renderer>())
        if (r->enabled())
            addRendererItems(*r, eye, out);
}

void GlRenderer::drawScene(const Scene& scene, const Camera& camera,
                           const Environment& environment) {
    const Vec3 eye = camera.object().position();
    const glm::mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
    pixelsPerUnit_ = static_cast<float>(camera.engine().screenHeight()) * 0.5f /
                     std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const FrameLighting lights = GatherLighting(scene, environment, eye);
    const Vec3 sky = environment.sky ? *environment.sky : Vec3(camera.clearColor);
    const Vec3 fogColor = environment.fog.color ? *environment.fog.color : sky;

    glUseProgram(sceneProgram_);
    glUniformMatrix4fv(Uniform(sceneProgram_, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(Uniform(sceneProgram_, "uAmbient"), 1, glm::value_ptr(lights.ambient));
    glUniform3fv(Uniform(sceneProgram_, "uSunDirection"), 1, glm::value_ptr(lights.sunDirection));
    glUniform3fv(Uniform(sceneProgram_, "uSunColor"), 1, glm::value_ptr(lights.sunColor));
    glUniform3fv(Uniform(sceneProgram_, "uEye"), 1, glm::value_ptr(eye));
    glUniform3fv(Uniform(sceneProgram_, "uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform3f(Uniform(sceneProgram_, "uFog"), environment.fog.start, environment.fog.end,
                environment.fog.enabled ? 1.0f : 0.0f);
    std::vector<Vec4> positions;
    std::vector<Vec3> colors;
    for (const PointLightSample& p : lights.points) {
        positions.emplace_back(p.position, p.range);
        colors.push_back(p.color);
    }
    glUniform1i(Uniform(sceneProgram_, "uPointCount"), static_cast<GLint>(positions.size()));
    if (!positions.empty()) {
        glUniform4fv(Uniform(sceneProgram_, "uPointPositionRange"), (GLsizei)positions.size(),
                     glm::value_ptr(positions[0]));
        glUniform3fv(Uniform(sceneProgram_, "uPointColor"), (GLsizei)colors.size(),
                     glm::value_ptr(colors[0]));
    }
    glUniform1i(Uniform(sceneProgram_, "uTexture"), 0);
    glBindSampler(0, repeatSampler_);

    std::vector<DrawItem> all, opaque, transparent;
    collectItems(scene, eye, all);
    for (DrawItem& item : all)
        if (Visible(viewProjection, item.model, item.mesh->centre, item.mesh->radius))
            (item.transparent ? transparent : opaque).push_back(std::move(item));
    // Opaque items grouped by texture and mesh; transparent ones from far to near.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return std::tie(a.texture, a.mesh) < std::tie(b.texture, b.mesh);
    });
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    drawItems(opaque, false);
    drawItems(transparent, true);
}

void GlRenderer::drawItems(const std::vector<DrawItem>& items, bool transparent) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    std::vector<Instance> instances;
    instances.reserve(items.size());
    for (const DrawItem& item : items)
        instances.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model))),
                             item.color, item.tiling});
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, instances.size() * sizeof(Instance), instances.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // One instanced draw call per run of items that share a mesh and a texture; the order of
    // the items, and so the blending of transparent ones, is kept.
    for (size_t begin = 0; begin < items.size();) {
        size_t end = begin + 1;
        while (end < items.size() && items[end].mesh == items[begin].mesh &&
               items[end].texture == items[begin].texture)
            ++end;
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

void GlRenderer::drawGui(const std::vector<GuiQuad>& gui, int width, int height) {
    if (gui.empty() || width <= 0 || height <= 0)
        return;
    std::vector<GuiVertex> vertices;
    vertices.reserve(gui.size() * 4);
    for (const GuiQuad& q : gui) {
        const Vec2 uvs[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
        for (int i = 0; i < 4; ++i)
            vertices.push_back({q.corners[i], uvs[i], q.color});
    }
    glBindVertexArray(guiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, guiVbo_);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(GuiVertex), vertices.data(),
                 GL_STREAM_DRAW);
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
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // One draw call per run of quads that share a texture; the list's order is kept.
    for (size_t begin = 0; begin < gui.size();) {
        size_t end = begin + 1;
        while (end < gui.size() && gui[end].texture == gui[begin].texture)
            ++end;
        glBindTexture(GL_TEXTURE_2D, texture(std::string(gui[begin].texture)).id);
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
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL reads rows from the bottom; images keep them from the top.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(image.rgba.begin() + y * row, image.rgba.begin() + (y + 1) * row,
                         image.rgba.begin() + (height - 1 - y) * row);
    return image;
}

} // namespace ts
