#pragma once
// The mission radar on the player's helicopter: a square drawn in the GUI pass with an icon for
// every active object carrying one of targetTags within range, placed by its offset from the
// player seen from above (x east to the right, z north up). North stays up unless
// rotateWithPlayer turns the map with the player's heading. The layout is computed once, when
// the radar starts, from the screen size then (pixels from the TOP LEFT); the HUD scale then
// grows or shrinks that layout about its corner or edge. Disabled, it draws nothing (the enemy
// counter disables it when the mission is cleared).
//
// In a colour-blind palette (GlobalGameState::palette) each enemy is drawn by the shape of its
// kind in the palette's enemy colour, over the frame rather than under it, and the centre icon
// in its player colour; the default palette draws targetIcons entry 0 for every enemy, in the
// tint, under the frame.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "render/Gui.h"

#include <string>
#include <vector>

// Where the radar sits on screen.
enum class AlignmentRadar : int {
    None = 0,
    LeftTop = 1,
    RightTop = 2,
    LeftBot = 3,
    RightBot = 4,
    MiddleTop = 5,
    MiddleBot = 6,
};
constexpr AlignmentRadar EnumLast(AlignmentRadar) {
    return AlignmentRadar::MiddleBot;
}

class RadarSystem : public ts::Component {
public:
    // --- configuration ---
    ts::Vec2 radarPosition{0.0f, 0.0f};   // GUI pixels, top-left corner; computed at start
    float radarSize = 400.0f;             // pixels, side of the square; scaled by W div 800
    float radarRange = 100.0f;            // radar pixels; farther than this x worldScale: hidden
    float radarAlpha = 0.5f;              // alpha of the drawing colour
    std::vector<ts::Texture> targetIcons; // entry 0 draws every target and gives the icon size
    std::vector<std::string> targetTags;  // tags shown, searched in this order
    ts::Texture centreIcon;               // optional, at the centre, turned with the heading
    ts::Texture frameTexture;             // optional, over the whole square after the targets
    ts::Vec2 positionOffset{0.0f, 0.0f};  // pixels at 800 x 480, added to the aligned position
    float worldScale = 1.0f;              // world units per radar pixel; 0 or less becomes 1
    AlignmentRadar alignment = AlignmentRadar::None;
    bool rotateWithPlayer = false; // true: the player's heading points up
    ts::Ref<ts::Object> player;    // the radar's centre; its own object when not set
    bool visible = true;           // false: nothing is drawn
    ts::Vec4 tint{1.0f};           // RGBA; the alpha is replaced by radarAlpha
    float iconWidth = 0.0f;        // pixels, size of targetIcons entry 0; computed at start
    float iconHeight = 0.0f;
    // White shapes of the colour-blind palettes, shown where entry 0 would be and drawn at
    // their own size scaled as entry 0 is; an unset one leaves its kind to targetIcons entry 0
    // (and the centre to centreIcon).
    ts::Texture groundIcon;       // enemies on the ground
    ts::Texture airIcon;          // enemies tagged "AirEnemy"
    ts::Texture shipIcon;         // ships and boats
    ts::Texture shapedCentreIcon; // the player

    // --- moments ---
    // Lays the radar out for the screen size of this moment (see the header comment).
    void start() override;
    // Draws the targets of every tag, the frame and the centre icon.
    void onGUI() override;

    // --- HUD scale ---
    // Sizes the radar laid out at start by `scale` (1: as laid out) about the point its
    // alignment holds it to: its size and its offset from that point grow alike.
    void setHudScale(float scale);
    // The radar square at a HUD scale (GUI pixels, top-left origin), on the screen it was laid
    // out for.
    ts::Rect rectAt(float scale) const;

    // --- operations ---
    // The radar point (GUI pixels) of a world point; its height is ignored. (0, 0) when the
    // player is gone.
    ts::Vec2 ConvertToNavPosition(const ts::Vec3& world) const;
    // Draws the icon of each object within range whose icon fits wholly inside the radar's
    // inscribed circle, at 1 / worldScale of the icon's size (half size below a scale of 1).
    // In a colour-blind palette each icon is its kind's shape in the palette's enemy colour,
    // at its own size.
    void DrawNav(const std::vector<ts::Object*>& objects) const;

    // What an object on the radar is: tagged "AirEnemy" it flies; sunk by a ShipDestroyer or
    // a ManageHealth it is a ship; anything else keeps to the ground.
    enum class Kind { Ground, Air, Ship };
    static Kind KindOf(const ts::Object& target);

private:
    const ts::Texture& iconOf(const ts::Object& target, bool shapes) const;
    ts::Vec2 alignedBase(float width, float height) const;
    ts::Vec2 alignedBase(float width, float height, float size, ts::Vec2 offset) const;
    ts::Vec2 centre() const;

    // The layout of start, before any HUD scale.
    float laidOutSize_ = 0.0f;
    ts::Vec2 laidOutOffset_{0.0f};
    ts::Vec2 laidOutScreen_{0.0f};
    float hudScale_ = 1.0f;
};
