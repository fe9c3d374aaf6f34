#pragma once
// The GLSL ES 3.00 sources of the renderer's programs (the browser build compiles the same).
// Only GlRenderer uses them.
//
// Scene program: per-vertex attributes at locations 0-2 (position, normal, uv), per-instance
// attributes at 3-12 (model matrix, normal matrix, colour, tiling, params: x emission); the
// material uniform picks standard, terrain or water shading. Texture units: 0 main texture,
// 1 shadow map, 2-5 terrain layers (sand, grass, rock, snow), 6 detail noise, 7 water normals,
// 8 terrain heights for the shore band.

namespace ts::shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
// Depth only, from the sun: the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// A full-screen triangle at the far plane: the sky dome.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Instanced camera-facing quads: particles.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Screen-space quads of the GUI.
extern const char* const kGuiVertex;
extern const char* const kGuiFragment;

// Material numbers of the scene program's uMaterial.
inline constexpr int kStandard = 0, kTerrain = 1, kWater = 2;

} // namespace ts::shaders
