// Interim controller: scripted presses only, until the input layer lands.
#include "platform/TouchControls.h"

#include "platform/Engine.h"
#include "platform/Object.h"

namespace ts {

// This specialisation has to stay above the first code that needs a codec for TouchZone, here the
// registration of the zones field.
template <>
struct FieldCodec<TouchZone> {
    // Returns an empty string on success, otherwise the message of the first entry that failed.
    // Keys that are absent leave the zone's current value alone, so the defaults of TouchZone
    // hold. Entries read before a failure have already been stored in z.
    static std::string read(const Json& j, TouchZone& z, LoadContext& ctx) {
        if (!j.is_object())
            return "expected a zone object";
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            std::string err;
            if (k == "name")
                err = FieldCodec<std::string>::read(it.value(), z.name, ctx);
            else if (k == "shape")
                err = FieldCodec<ZoneShape>::read(it.value(), z.shape, ctx);
            else if (k == "anchor")
                err = FieldCodec<Vec2>::read(it.value(), z.anchor, ctx);
            else if (k == "offset")
                err = FieldCodec<Vec2>::read(it.value(), z.offset, ctx);
            else if (k == "size")
                err = FieldCodec<Vec2>::read(it.value(), z.size, ctx);
            else if (k == "label")
                err = FieldCodec<std::string>::read(it.value(), z.label, ctx);
            else if (k == "icon")
                err = FieldCodec<Texture>::read(it.value(), z.icon, ctx);
            else if (k == "keys")
                err = FieldCodec<std::vector<std::string>>::read(it.value(), z.keys, ctx);
            else if (k == "gamepadButton")
                err = FieldCodec<std::string>::read(it.value(), z.gamepadButton, ctx);
            else
                err = "unknown key '" + k + "' of a touch zone";
            if (!err.empty())
                return err;
        }
        return {};
    }
    // Not the reverse of read: it reports the name and the live state. read would refuse this
    // output, because "pressed" and "fingers" are unknown keys to it.
    static Json write(const TouchZone& z) {
        return Json{{"name", z.name}, {"pressed", z.pressed}, {"fingers", z.fingers}};
    }
};

TS_COMPONENT(TouchControls) {
    t.field("zones", &TouchControls::zones);
    t.field("opacity", &TouchControls::opacity);
}

void TouchControls::initialise() {}
void TouchControls::poll() {}

// Rebuilds the state from nothing on each call, so a released zone clears without a separate
// release step. The position in zones is also the index the scripted presses use, so reordering
// the list changes which zone a script holds.
void TouchControls::updateZones() {
    const Input& in = engine().input();
    for (size_t i = 0; i < zones.size(); ++i) {
        TouchZone& z = zones[i];
        z.pressed = in.scriptedZoneHeld(static_cast<int>(i));
        for (const std::string& k : z.keys)
            z.pressed = z.pressed || in.keyHeld(k);
        // Several held keys still count as one: with two keys listed and both down, fingers is 1.
        z.fingers = z.pressed ? 1 : 0;
    }
}

void TouchControls::draw() {}

// With three zones, 0 to 2 are valid and -1 or 3 gives nullptr. The pointer leads into the vector,
// so it must not be kept across a change to the list.
const TouchZone* TouchControls::zone(int index) const {
    if (index < 0 || index >= static_cast<int>(zones.size()))
        return nullptr;
    return &zones[index];
}

bool TouchControls::zonePressed(int index) const {
    const TouchZone* z = zone(index);
    // The enabled check sits here because updateZones does not make it: z->pressed can still be
    // true on a disabled controller, and code that reads it through zone() sees that raw value.
    return z && isActiveAndEnabled() && z->pressed;
}

} // namespace ts
