/*
 * Lays out a square radar and draws tagged objects on it relative to a centre object. start must
 * run first: it scales the configured size and offset to the screen and keeps a copy of that
 * layout, from which setHudScale derives the current size and position. In the GUI pass onGUI sets
 * colour and rotation and hands the objects of each tag to DrawNav, which filters, maps and draws
 * them. The palette decides both the icons and whether they go under or over the frame.
 */
#include "mission/RadarSystem.h"

#include "enemies/ManageHealth.h"
#include "enemies/ShipDestroyer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"
#include "player/GlobalGameState.h"
#include "render/Gui.h"

TS_COMPONENT(RadarSystem) {
    t.field("radarPosition", &RadarSystem::radarPosition);
    t.field("radarSize", &RadarSystem::radarSize);
    t.field("radarRange", &RadarSystem::radarRange);
    t.field("radarAlpha", &RadarSystem::radarAlpha);
    t.field("targetIcons", &RadarSystem::targetIcons);
    t.field("targetTags", &RadarSystem::targetTags);
    t.field("centreIcon", &RadarSystem::centreIcon);
    t.field("frameTexture", &RadarSystem::frameTexture);
    t.field("positionOffset", &RadarSystem::positionOffset);
    t.field("worldScale", &RadarSystem::worldScale);
    t.field("alignment", &RadarSystem::alignment);
    t.field("rotateWithPlayer", &RadarSystem::rotateWithPlayer);
    t.field("player", &RadarSystem::player);
    t.field("visible", &RadarSystem::visible);
    t.field("tint", &RadarSystem::tint);
    t.field("iconWidth", &RadarSystem::iconWidth);
    t.field("iconHeight", &RadarSystem::iconHeight);
    t.field("groundIcon", &RadarSystem::groundIcon);
    t.field("airIcon", &RadarSystem::airIcon);
    t.field("shipIcon", &RadarSystem::shipIcon);
    t.field("shapedCentreIcon", &RadarSystem::shapedCentreIcon);
}

// --- layout ---

void RadarSystem::start() {
    ts::Gui& gui = ts::Gui::Of(engine());
    const int w = static_cast<int>(gui.screenWidth());
    const int h = static_cast<int>(gui.screenHeight());
    if (targetIcons.empty() || targetTags.empty())
        ts::Log::Error("RadarSystem on '" + object().path() +
                       "': targetIcons and targetTags must each hold at least one entry");
    if (!targetIcons.empty()) {
        const glm::ivec2 size = gui.textureSize(targetIcons[0]);
        iconWidth = static_cast<float>(size.x);
        iconHeight = static_cast<float>(size.y);
    }
    // A whole factor: radars keep their size up to 1599 pixels wide and vanish below 800.
    radarSize *= static_cast<float>(w / 800);
    // From here on the offset is in real screen pixels: (10, 10) on 1920 x 1080 becomes (24,
    // 22.5).
    positionOffset = {positionOffset.x * w / 800.0f, positionOffset.y * h / 480.0f};
    if (!player)
        player = &object();
    if (worldScale <= 0.0f)
        worldScale = 1.0f;
    // The aligned base is in screen pixels already, with the offset scaled: scaling it again
    // by W / 800 and H / 480 would push a radar on the right or at the bottom off any screen
    // larger than 800 x 480.
    radarPosition = alignedBase(static_cast<float>(w), static_cast<float>(h));
    // Kept before any HUD scale is applied, so each later scale starts from these values and
    // repeated calls do not multiply up.
    laidOutSize_ = radarSize;
    laidOutOffset_ = positionOffset;
    laidOutScreen_ = {static_cast<float>(w), static_cast<float>(h)};
    // Applies a scale that was set before the radar started.
    if (hudScale_ != 1.0f)
        setHudScale(hudScale_);
}

void RadarSystem::setHudScale(float scale) {
    hudScale_ = scale;
    if (laidOutScreen_.x <= 0.0f)
        return; // not started yet: start applies it
    const ts::Rect r = rectAt(scale);
    radarSize = r.width;
    positionOffset = laidOutOffset_ * scale;
    radarPosition = {r.x, r.y};
}

// Changes nothing, so a scale can be measured without being applied. Before start there is no
// layout to scale, and the current fields are returned as they are. Example: RightTop on 1600 x
// 960, laid out with size 800 and offset (-20, 10), sits at (780, 10); at scale 0.5 it has size
// 400 at (1190, 5), and the gap to the right edge halves from 20 to 10.
ts::Rect RadarSystem::rectAt(float scale) const {
    if (laidOutScreen_.x <= 0.0f)
        return {radarPosition.x, radarPosition.y, radarSize, radarSize};
    const float size = laidOutSize_ * scale;
    const ts::Vec2 at =
        alignedBase(laidOutScreen_.x, laidOutScreen_.y, size, laidOutOffset_ * scale);
    return {at.x, at.y, size, size};
}

// Uses the current size and offset, so start calls it only after scaling both.
ts::Vec2 RadarSystem::alignedBase(float width, float height) const {
    return alignedBase(width, height, radarSize, positionOffset);
}

ts::Vec2 RadarSystem::alignedBase(float width, float height, float s, ts::Vec2 o) const {
    const float middle = static_cast<float>(static_cast<int>(width) / 2) - s / 2.0f;
    switch (alignment) {
    case AlignmentRadar::None:
        return o;
    case AlignmentRadar::LeftTop:
        return o;
    case AlignmentRadar::RightTop:
        return ts::Vec2(width - s, 0.0f) + o;
    case AlignmentRadar::LeftBot:
        return ts::Vec2(0.0f, height - s) + o;
    case AlignmentRadar::RightBot:
        return ts::Vec2(width - s, height - s) + o;
    case AlignmentRadar::MiddleTop:
        return ts::Vec2(middle, s) + o;
    case AlignmentRadar::MiddleBot:
        return ts::Vec2(middle, height - s) + o;
    }
    // Reached only for a value outside the enum; the position then stays as it is.
    return radarPosition;
}

ts::Vec2 RadarSystem::centre() const {
    return radarPosition + ts::Vec2(radarSize / 2.0f);
}

// --- mapping ---

ts::Vec2 RadarSystem::ConvertToNavPosition(const ts::Vec3& world) const {
    const ts::Object* centreObject = player.get();
    if (!centreObject)
        return {0.0f, 0.0f};
    const ts::Vec3 q = centreObject->position();
    const float half = radarSize / 2.0f;
    // z is subtracted because GUI y grows downwards while north is up. With the radar at (0, 0),
    // size 400 and worldScale 2, a target 100 east and 60 north lands on (250, 170).
    return {radarPosition.x + half + (world.x - q.x) / worldScale,
            radarPosition.y + half - (world.z - q.z) / worldScale};
}

void RadarSystem::DrawNav(const std::vector<ts::Object*>& objects) const {
    const ts::Object* centreObject = player.get();
    // Entry 0 is the fallback icon and is indexed below, so an empty list must end here.
    if (!centreObject || targetIcons.empty())
        return;
    ts::Gui& gui = ts::Gui::Of(engine());
    const ts::Vec3 from = centreObject->position();
    const ts::Vec2 c = centre();
    const float f = worldScale >= 1.0f ? worldScale : 2.0f;
    const bool shapes = DrawsShapes(GlobalGameState::palette);
    if (shapes) {
        const ts::Vec4 enemy = ColoursOf(GlobalGameState::palette).enemy;
        gui.setColor({enemy.r, enemy.g, enemy.b, radarAlpha});
    }
    for (const ts::Object* target : objects) {
        // A 3D distance, so height counts here although the mapping ignores it. Range 100 at
        // worldScale 2 reaches 200 world units.
        if (glm::distance(from, target->position()) > radarRange * worldScale)
            continue;
        const ts::Vec2 n = ConvertToNavPosition(target->position());
        // Keeps icons off the rim, using the unscaled width of entry 0 for shapes as well: with
        // size 400 and width 32 the point must be less than 184 from the centre.
        if (glm::distance(n, c) + iconWidth / 2.0f >= radarSize / 2.0f)
            continue;
        // A shape shows where entry 0 would, at its own size scaled as entry 0 is.
        const ts::Texture& icon = iconOf(*target, shapes);
        ts::Vec2 size{iconWidth, iconHeight};
        // Comparing addresses works because iconOf returns a reference to the member itself, not a
        // copy.
        if (&icon != &targetIcons[0])
            size = ts::Vec2(gui.textureSize(icon));
        const float width = size.x / f;
        const float height = size.y / f;
        gui.drawTexture({n.x - width / 2.0f, n.y - height / 2.0f, width, height}, icon);
    }
}

RadarSystem::Kind RadarSystem::KindOf(const ts::Object& target) {
    // The tag is tested first, so an "AirEnemy" that also has a ManageHealth still counts as Air.
    if (target.tag() == "AirEnemy")
        return Kind::Air;
    if (target.getComponent<ShipDestroyer>() || target.getComponent<ManageHealth>())
        return Kind::Ship;
    return Kind::Ground;
}

// Needs a non-empty targetIcons, which DrawNav checks before calling.
const ts::Texture& RadarSystem::iconOf(const ts::Object& target, bool shapes) const {
    if (!shapes)
        return targetIcons[0];
    const ts::Texture* shape = nullptr;
    switch (KindOf(target)) {
    case Kind::Ground:
        shape = &groundIcon;
        break;
    case Kind::Air:
        shape = &airIcon;
        break;
    case Kind::Ship:
        shape = &shipIcon;
        break;
    }
    return shape->empty() ? targetIcons[0] : *shape;
}

// --- drawing ---

void RadarSystem::onGUI() {
    const ts::Object* centreObject = player.get();
    // The radar lives on the player's helicopter; without its centre there is nothing to show.
    if (!visible || !centreObject)
        return;
    ts::Gui& gui = ts::Gui::Of(engine());
    const ts::Vec4 tinted{tint.r, tint.g, tint.b, radarAlpha};
    // Colours the frame, and in the default palette the targets and centre icon too. DrawNav
    // changes the colour when it draws shapes, but that happens after the frame.
    gui.setColor(tinted);
    const float heading = centreObject->eulerAngles().y;
    const ts::Vec2 c = centre();
    // Turns the whole map, frame included, about the centre, so ConvertToNavPosition can work with
    // north up in both modes.
    if (rotateWithPlayer)
        gui.rotateAroundPivot(-heading, c);
    // The frame's tinted glass would dull a palette's colours: its shapes go over the frame.
    const bool shapes = DrawsShapes(GlobalGameState::palette);
    if (!shapes)
        for (const std::string& tag : targetTags)
            DrawNav(scene().findAllWithTag(tag));
    if (!frameTexture.empty())
        gui.drawTexture({radarPosition.x, radarPosition.y, radarSize, radarSize}, frameTexture);
    if (shapes)
        for (const std::string& tag : targetTags)
            DrawNav(scene().findAllWithTag(tag));
    // With rotateWithPlayer this cancels the turn above and the centre icon stays upright; without
    // it, this turns the centre icon alone to the player's heading.
    gui.rotateAroundPivot(heading, c);
    const ts::Texture& centreTexture =
        shapes && !shapedCentreIcon.empty() ? shapedCentreIcon : centreIcon;
    if (shapes) {
        const ts::Vec4 player = ColoursOf(GlobalGameState::palette).player;
        // Replaces the enemy colour that DrawNav may have left set.
        gui.setColor({player.r, player.g, player.b, radarAlpha});
    }
    if (!centreTexture.empty()) {
        const glm::ivec2 size = gui.textureSize(centreTexture);
        gui.drawTexture({c.x - size.x / 2.0f, c.y - size.y / 2.0f, static_cast<float>(size.x),
                         static_cast<float>(size.y)},
                        centreTexture);
    }
}
