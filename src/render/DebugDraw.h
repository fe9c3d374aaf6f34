#pragma once
// Debug drawing of scene-space lines and spheres: overlays (patrol routes) that show only while
// the game runs with its debug switch on (`EngineConfig::debug`, the runner's --debug). Shapes
// are projected with the scene's main camera and drawn in the immediate-mode GUI pass, so call
// these from onGUI; with the switch off, or without a main camera, they draw nothing.
// Positions are world units, colours RGBA 0..1.

#include "engine/Math.h"

namespace ts {

class Engine;

namespace DebugDraw {

// Whether the debug switch is on.
bool Enabled(const Engine& engine);
// A line between two world points (clipped where it passes behind the camera).
void Line(Engine& engine, const Vec3& from, const Vec3& to, const Vec4& color);
// A filled disc the size of a sphere seen from the camera.
void SolidSphere(Engine& engine, const Vec3& centre, float radius, const Vec4& color);
// The outline of a sphere seen from the camera.
void WireSphere(Engine& engine, const Vec3& centre, float radius, const Vec4& color);

} // namespace DebugDraw
} // namespace ts
