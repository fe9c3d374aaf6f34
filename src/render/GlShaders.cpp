/*
 * Holds the GLSL ES 3.00 text of five vertex and fragment pairs: scene, shadow map, sky, particles
 * and GUI. The sky gradient and the fog are written once and pasted into the fragment sources that
 * need them, so the dome, the water's reflection and fogged surfaces agree on colour. The fog
 * piece also declares uEye, which the scene and sky code use for their own purposes, so it has to
 * come before that code. Sources joined from pieces live in strings built at start-up, and the
 * exported pointers look into those strings.
 */
#include "render/GlShaders.h"

#include <string>

namespace ts::shaders {

namespace {

// The sky's colour along a world direction: a gradient from the horizon up to the zenith,
// darkening a little below the horizon. Shared by the dome and the water's reflection.
const char* const kSkyFunction = R"(
uniform vec3 uZenith;
uniform vec3 uHorizon;
vec3 skyColor(vec3 dir) {
    float e = dir.y;
    if (e >= 0.0)
        return mix(uHorizon, uZenith, pow(clamp(e, 0.0, 1.0), 0.55));
    return mix(uHorizon, uHorizon * 0.7, clamp(-e * 3.0, 0.0, 1.0));
}
)";

// Linear fog by distance from the eye.
const char* const kFogFunction = R"(
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog; // start, end, on
float fogAt(vec3 world) {
    return uFog.z * clamp((distance(world, uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
}
)";

} // namespace

// A mat4 attribute takes four locations and a mat3 three, so aModel fills 3-6 and aNormalMatrix
// 7-9, which is why aColor starts at 10. The untiled uv travels beside the tiled one because the
// water's shore needs 0..1 across the whole object. vObjectSize is the model's scale along x and
// z: with a scale of 20 in x, a uv 0.1 from the edge of a mesh one unit wide lies 2 units inside.
const char* const kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance.
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec2 aTiling;
layout(location = 12) in vec4 aParams;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vBaseUv;
out vec4 vColor;
out vec4 vParams;
out vec2 vObjectSize;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * aTiling;
    vBaseUv = aUv;
    vColor = aColor;
    vParams = aParams;
    vObjectSize = vec2(length(aModel[0].xyz), length(aModel[2].xyz));
    gl_Position = uViewProjection * world;
}
)";

// Standard and terrain surfaces are albedo times lighting(), pulled back to the unlit colour by
// the emission in vParams.x; water() does its own lighting. Fog comes last for all three.
// sunVisibility moves the point 0.15 along its normal before the lookup so that a surface does not
// shadow itself, and counts points outside the map as lit. With a shadow distance of 100 the fade
// runs from 80 to 100, so a shadow 90 away has half its strength. Point lights fall off by the
// square: at half range a quarter remains. Their loop bound of 8 must match the uniform arrays.
const std::string kSceneFragmentSource = std::string(R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vBaseUv;
in vec4 vColor;
in vec4 vParams;
in vec2 vObjectSize;
uniform int uMaterial; // 0 standard, 1 terrain, 2 water
uniform float uTime;   // seconds of game time
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColor[8];
// Shadows: the sun's view, on or off, strength, distance, texel size and filter taps.
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform vec4 uShadow; // on, strength, distance, texel
uniform int uShadowTaps;
// Terrain: layers, detail noise and where they change.
uniform sampler2D uSand;
uniform sampler2D uGrass;
uniform sampler2D uRock;
uniform sampler2D uSnow;
uniform sampler2D uDetail;
uniform vec4 uTerrain; // sand top, snow line, rock slope, 1 / tile
uniform float uDetailDistance;
// Water.
uniform sampler2D uWaterNormal;
uniform sampler2D uShoreHeights;
uniform vec4 uShoreRect;  // x0, z0, 1 / width, 1 / depth of the terrain's height texture
uniform vec3 uShoreRange; // lowest and highest height, on
uniform vec3 uDeep;
uniform vec3 uShallow;
uniform vec4 uWater; // wave height, wave speed, shore width, opacity
out vec4 fragColor;
)") + kSkyFunction + kFogFunction + R"(
// How much sunlight reaches a point: 1 in full sun, less in the shadow map's shadows.
float sunVisibility(vec3 world, vec3 n) {
    if (uShadow.x < 0.5)
        return 1.0;
    vec4 p = uShadowMatrix * vec4(world + n * 0.15, 1.0);
    vec3 q = p.xyz / p.w;
    if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0)
        return 1.0;
    float lit = 0.0;
    if (uShadowTaps > 1) {
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                lit += texture(uShadowMap, vec3(q.xy + vec2(float(i), float(j)) * uShadow.w, q.z));
        lit /= 9.0;
    } else {
        lit = texture(uShadowMap, q);
    }
    // Shadows fade out before the edge of the distance they are drawn to.
    float fade = clamp((distance(world, uEye) - uShadow.z * 0.8) / (uShadow.z * 0.2), 0.0, 1.0);
    return mix(1.0 - uShadow.y * (1.0 - lit), 1.0, fade);
}

vec3 lighting(vec3 n, float sun) {
    // Sky light from above is a little brighter than light bounced from below.
    vec3 light = uAmbient * (0.8 + 0.2 * n.y);
    light += uSunColor * max(dot(n, -uSunDirection), 0.0) * sun;
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPositionRange[i].xyz - vWorld;
        float d = length(toLight);
        float falloff = clamp(1.0 - d / uPointPositionRange[i].w, 0.0, 1.0);
        float facing = max(dot(n, toLight / max(d, 1e-4)), 0.0) * 0.75 + 0.25;
        light += uPointColor[i] * falloff * falloff * facing;
    }
    return light;
}

vec3 terrainAlbedo(vec3 n) {
    vec2 uv = vWorld.xz * uTerrain.w;
    // Large-scale noise bends the borders between layers.
    float wobble = texture(uDetail, vWorld.xz * 0.011).r - 0.5;
    float h = vWorld.y;
    vec3 c = mix(texture(uSand, uv).rgb, texture(uGrass, uv).rgb,
                 smoothstep(uTerrain.x - 0.8, uTerrain.x + 0.8, h + wobble * 2.0));
    float rock = smoothstep(uTerrain.z - 0.08, uTerrain.z + 0.08, 1.0 - n.y + wobble * 0.1);
    float snow = smoothstep(uTerrain.y - 6.0, uTerrain.y + 6.0, h + wobble * 24.0);
    c = mix(c, texture(uSnow, uv).rgb, snow * (1.0 - 0.7 * rock));
    c = mix(c, texture(uRock, uv * 0.7).rgb, rock * (1.0 - 0.5 * snow));
    if (uDetailDistance > 0.0) {
        float near = 1.0 - smoothstep(uDetailDistance * 0.5, uDetailDistance, distance(vWorld, uEye));
        c *= mix(1.0, 0.72 + 0.56 * texture(uDetail, vWorld.xz * 0.4).r, near);
    }
    return c;
}

vec3 waterNormal() {
    float t = uTime * uWater.y;
    vec2 p = vWorld.xz;
    // Two normal maps scrolling across each other, and a long swell.
    vec3 a = texture(uWaterNormal, p * 0.031 + vec2(t * 0.013, t * 0.007)).xyz * 2.0 - 1.0;
    vec3 b = texture(uWaterNormal, p * 0.053 + vec2(-t * 0.009, t * 0.015)).xyz * 2.0 - 1.0;
    vec2 slope = (a.xy + b.xy) * 0.35;
    slope += 0.06 * vec2(cos(p.x * 0.07 + t * 0.9), cos(p.y * 0.05 - t * 0.7));
    return normalize(vec3(slope.x * uWater.x, 1.0, slope.y * uWater.x));
}

// How shallow the water is (x: 0 open water, 1 at the water's line) and where it breaks into
// foam (y): along the edge of the water's own plane or box, and over the terrain.
vec2 shoreAt() {
    vec2 edge = min(vBaseUv, 1.0 - vBaseUv) * vObjectSize;
    float d = min(edge.x, edge.y);
    vec2 shore = vec2(1.0 - smoothstep(0.0, uWater.z, d), 1.0 - smoothstep(0.0, uWater.z * 0.3, d));
    if (uShoreRange.z > 0.5) {
        vec2 uv = (vWorld.xz - uShoreRect.xy) * uShoreRect.zw;
        if (uv.x > 0.0 && uv.x < 1.0 && uv.y > 0.0 && uv.y < 1.0) {
            float ground = mix(uShoreRange.x, uShoreRange.y, texture(uShoreHeights, uv).r);
            float depth = vWorld.y - ground;
            shore = max(shore, vec2(1.0 - smoothstep(0.0, uWater.z * 0.5, depth),
                                    1.0 - smoothstep(0.0, uWater.z * 0.12, depth)));
        }
    }
    return shore;
}

vec4 water() {
    vec3 n = waterNormal();
    vec3 v = normalize(uEye - vWorld);
    float fresnel = 0.02 + 0.98 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
    vec3 r = reflect(-v, n);
    float sun = sunVisibility(vWorld, vec3(0.0, 1.0, 0.0));
    vec2 shore = shoreAt();
    vec3 light = uAmbient + uSunColor * max(-uSunDirection.y, 0.0) * sun;
    vec3 body = mix(uDeep, uShallow, shore.x) * vColor.rgb * light;
    vec3 c = mix(body, skyColor(r), fresnel);
    c += uSunColor * pow(max(dot(r, -uSunDirection), 0.0), 350.0) * 4.0 * sun;
    // Broken white water along land, moving with the waves.
    float t = uTime * uWater.y;
    float grain = texture(uWaterNormal, vWorld.xz * 0.11 + vec2(t * 0.03, -t * 0.02)).r;
    float surge = 0.5 + 0.5 * sin(shore.y * 7.0 - t * 1.7);
    float foam = smoothstep(0.45, 0.75, shore.y * (0.55 + 0.45 * surge) + (grain - 0.5) * 0.6);
    c = mix(c, vec3(0.9, 0.95, 0.97) * light, foam * 0.85);
    // Shallows let the ground show through; open water hides it.
    float alpha = mix(mix(uWater.w, uWater.w * 0.45, shore.x), 1.0, max(fresnel, foam));
    return vec4(c, alpha * vColor.a);
}

void main() {
    vec3 n = normalize(vNormal);
    vec4 surface;
    if (uMaterial == 2) {
        surface = water();
    } else {
        vec4 base = uMaterial == 1 ? vec4(terrainAlbedo(n), 1.0) * vColor
                                   : texture(uTexture, vUv) * vColor;
        vec3 lit = base.rgb * lighting(n, sunVisibility(vWorld, n));
        surface = vec4(mix(lit, base.rgb, clamp(vParams.x, 0.0, 1.0)), base.a);
    }
    fragColor = vec4(mix(surface.rgb, uFogColor, fogAt(vWorld)), surface.a);
}
)";
// Objects in one source file are initialised in the order they are defined, so the string has to
// stay above this line; the other way round, c_str() would be called on a string not yet built.
const char* const kSceneFragment = kSceneFragmentSource.c_str();

// Reads locations 0 and 3 just as the scene program does, so the same vertex and instance layout
// serves both. The position must be computed the same way too, or the stored depths would not line
// up with the surfaces that look them up.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// Writes no colour. The depth comes from the rasterised position, but a GLSL ES program still
// needs a fragment stage to link.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Needs no vertex buffer: vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1,
// 3), a triangle whose inside covers the whole -1..1 square. With z equal to w the depth is
// exactly 1, so against a depth buffer cleared to 1 the test has to accept equal values.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    // One triangle that covers the screen, on the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel is taken back to a world point on the far plane, and its direction from uEye picks
// the colour. A disc cosine of 1 or more leaves out both sun and glow. A star cell is one whose
// hash exceeds 0.992, and the excess sets its brightness: 0.996 gives 0.4 + 0.6 * 0.5 = 0.7. The
// fog blend comes after sun and stars so that it covers them too: complete at the horizon and
// below, gone once dir.y reaches 0.22.
const std::string kSkyFragmentSource = std::string(R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunDisc;  // colour of the disc
uniform vec3 uSunShape; // cosine of the disc's radius, glow, stars
out vec4 fragColor;
)") + kSkyFunction + kFogFunction + R"(
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 c = skyColor(dir);
    float toSun = dot(dir, -uSunDirection);
    float disc = smoothstep(uSunShape.x - (1.0 - uSunShape.x) * 0.25, uSunShape.x, toSun);
    float glow = uSunShape.y * (0.5 * pow(max(toSun, 0.0), 80.0) + 0.2 * pow(max(toSun, 0.0), 6.0));
    if (uSunShape.x < 1.0)
        c += uSunDisc * (disc * 1.6 + glow);
    if (uSunShape.z > 0.0) {
        // Stars: one in a few hundred cells of a grid through the sphere of directions.
        vec3 d = dir * 240.0;
        vec3 cell = floor(d);
        float h = hash(cell);
        if (h > 0.992) {
            vec3 centre = cell + 0.5 + (vec3(hash(cell + 7.1), hash(cell + 3.3), hash(cell + 5.7)) - 0.5) * 0.5;
            float star = 1.0 - smoothstep(0.05, 0.3, length(d - centre));
            c += vec3(0.9, 0.93, 1.0) * star * (0.4 + 0.6 * (h - 0.992) / 0.008) * uSunShape.z *
                 smoothstep(0.0, 0.15, dir.y);
        }
    }
    // Towards the horizon the dome takes the fog's colour, so distant land meets it unseen.
    if (uFog.z > 0.5)
        c = mix(c, uFogColor, 1.0 - smoothstep(0.0, 0.22, dir.y));
    fragColor = vec4(c, 1.0);
}
)";
// The joined source needs a named string to own it: c_str() on the temporary result of the joining
// would dangle as soon as this initialiser ended.
const char* const kSkyFragment = kSkyFragmentSource.c_str();

const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner; // -0.5..0.5
// Per instance: centre and width, colour, stretch vector and spin.
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aStretchSpin;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraForward;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    float size = aCentreSize.w;
    vec3 stretch = aStretchSpin.xyz - uCameraForward * dot(aStretchSpin.xyz, uCameraForward);
    vec3 world;
    if (dot(stretch, stretch) > 1e-6) {
        // Drawn along its travel: a streak as long as its width plus the stretch.
        vec3 along = normalize(stretch);
        vec3 across = normalize(cross(along, uCameraForward));
        world = aCentreSize.xyz + across * aCorner.x * size +
                along * aCorner.y * (size + length(stretch));
    } else {
        float c = cos(aStretchSpin.w), s = sin(aStretchSpin.w);
        vec2 q = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * size;
        world = aCentreSize.xyz + uCameraRight * q.x + uCameraUp * q.y;
    }
    vUv = aCorner + 0.5;
    vColor = aColor;
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Additive sprites multiply alpha in here because ONE, ONE blending ignores it, and fog dims them
// instead of tinting them, since adding the fog's colour would brighten the fog behind. With alpha
// 0.5 and fog 0.25 the colour is scaled by 0.375. Other sprites blend towards the fog colour and
// keep their alpha.
const std::string kParticleFragmentSource = std::string(R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform int uAdditive;
out vec4 fragColor;
)") + kFogFunction + R"(
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    float fog = fogAt(vWorld);
    if (uAdditive == 1)
        fragColor = vec4(c.rgb * c.a * (1.0 - fog), 1.0); // blended ONE, ONE
    else
        fragColor = vec4(mix(c.rgb, uFogColor, fog), c.a);
}
)";
// Null until this file's start-up initialisation has run, unlike the pointers to plain literals,
// so initialisers of globals in other files must not read it.
const char* const kParticleFragment = kParticleFragmentSource.c_str();

// Turns pixels from the top left into clip space, with y flipped: on an 800 x 600 screen (0, 0)
// becomes (-1, 1) and (400, 150) becomes (0, 0.5). Depth is the same for every quad, so it cannot
// decide which one is on top; drawing order has to.
const char* const kGuiVertex = R"(#version 300 es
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

// The texture is sampled for every quad, so one in a plain colour needs an opaque white texture
// bound to come out in exactly that colour.
const char* const kGuiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

} // namespace ts::shaders
