/*
 * Projects world-space shapes through the main camera and draws them as flat GUI primitives. The
 * drawing calls first ask MainCamera(), which also tests the debug switch, and stop when it gives
 * null. Depth() guards the projection: lines are cut at kMinDepth, and a sphere whose centre is
 * not beyond it is dropped whole. The GUI colour is shared state, so ScreenLine() and
 * SolidSphere() put the old one back.
 */
#include "render/DebugDraw.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "render/Camera.h"
#include "render/Gui.h"

#include <cmath>
#include <optional>

namespace ts::DebugDraw {

namespace {

constexpr float kLineWidth = 2.0f; // pixels
constexpr int kRingSegments = 24;
constexpr float kMinDepth = 0.01f; // units in front of the camera

const Camera* MainCamera(const Engine& engine) {
    if (!Enabled(engine) || !engine.scene())
        return nullptr;
    return Camera::Main(*engine.scene());
}

// GUI pixels (top-left origin) of a world point in front of the camera.
Vec2 ToGui(const Engine& engine, const Camera& camera, const Vec3& world) {
    const Vec3 s = camera.worldToScreenPoint(world);
    return {s.x, static_cast<float>(engine.screenHeight()) - s.y};
}

float Depth(const Camera& camera, const Vec3& world) {
    return glm::dot(world - camera.object().position(), camera.object().forward());
}

void ScreenLine(Gui& gui, const Vec2& a, const Vec2& b, const Vec4& color) {
    const Vec2 d = b - a;
    const float length = glm::length(d);
    if (length <= 0.0f)
        return;
    // A line is a level rectangle turned about its start: from (10, 10) to (10, 30) it is 20 long
    // and turned by 90 degrees. The opposite turn afterwards undoes this for later drawing.
    const float degrees = glm::degrees(std::atan2(d.y, d.x));
    const Vec4 before = gui.color();
    gui.setColor(color);
    gui.rotateAroundPivot(degrees, a);
    gui.drawRect({a.x, a.y - kLineWidth * 0.5f, length, kLineWidth});
    gui.rotateAroundPivot(-degrees, a);
    gui.setColor(before);
}

// Centre and radius in GUI pixels of a sphere in front of the camera.
std::optional<std::pair<Vec2, float>> Disc(const Engine& engine, const Camera& camera,
                                           const Vec3& centre, float radius) {
    if (Depth(camera, centre) <= kMinDepth)
        return std::nullopt;
    const Vec2 c = ToGui(engine, camera, centre);
    // The radius is measured on the screen, by projecting a second point one radius up along the
    // camera's own axis, so it shrinks with distance.
    const Vec2 edge = ToGui(engine, camera, centre + camera.object().up() * radius);
    return std::make_pair(c, glm::length(edge - c));
}

} // namespace

bool Enabled(const Engine& engine) {
    return engine.config().debug;
}

void Line(Engine& engine, const Vec3& from, const Vec3& to, const Vec4& color) {
    const Camera* camera = MainCamera(engine);
    if (!camera)
        return;
    Vec3 a = from, b = to;
    // The cut below moves the rear end along the line to kMinDepth. With depths -1 and 3 the
    // factor is 2.99 / 4 = 0.7475, and 3 - 4 * 0.7475 = 0.01.
    const float da = Depth(*camera, a), db = Depth(*camera, b);
    if (da <= kMinDepth && db <= kMinDepth)
        return;
    // Cut the part behind the camera, which would project mirrored.
    if (da <= kMinDepth)
        a = b + (a - b) * ((db - kMinDepth) / (db - da));
    else if (db <= kMinDepth)
        b = a + (b - a) * ((da - kMinDepth) / (da - db));
    ScreenLine(Gui::Of(engine), ToGui(engine, *camera, a), ToGui(engine, *camera, b), color);
}

void SolidSphere(Engine& engine, const Vec3& centre, float radius, const Vec4& color) {
    const Camera* camera = MainCamera(engine);
    if (!camera)
        return;
    const auto disc = Disc(engine, *camera, centre, radius);
    if (!disc)
        return;
    const auto [c, r] = *disc;
    Gui& gui = Gui::Of(engine);
    const Vec4 before = gui.color();
    gui.setColor(color);
    gui.drawTexture({c.x - r, c.y - r, 2.0f * r, 2.0f * r}, Texture{Gui::kCircleTexture});
    gui.setColor(before);
}

void WireSphere(Engine& engine, const Vec3& centre, float radius, const Vec4& color) {
    const Camera* camera = MainCamera(engine);
    if (!camera)
        return;
    const auto disc = Disc(engine, *camera, centre, radius);
    if (!disc)
        return;
    const auto [c, r] = *disc;
    Gui& gui = Gui::Of(engine);
    // 24 segments of 15 degrees each; the last one ends at the full turn and closes the ring.
    constexpr float kStep = 2.0f * 3.14159265f / kRingSegments;
    for (int i = 0; i < kRingSegments; ++i) {
        const Vec2 a = c + r * Vec2(std::cos(i * kStep), std::sin(i * kStep));
        const Vec2 b = c + r * Vec2(std::cos((i + 1) * kStep), std::sin((i + 1) * kStep));
        ScreenLine(gui, a, b, color);
    }
}

} // namespace ts::DebugDraw
