#pragma once
// Helpers of the flow tests: a headless engine over the game's own scenes with a fresh store,
// frames that clear the input edges as the host does, the back key and lookups by path.

#include "TestKit.h"
#include "engine/Binding.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "flow/AllGUI.h"
#include "flow/GlobalEngine.h"
#include "render/Gui.h"
#include "services/RecordingAdService.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace flow_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class FlowWorld {
public:
    using Adjust = std::function<void(ts::EngineConfig&)>;

    explicit FlowWorld(const Adjust& adjust = {}) : engine_(MakeConfig(adjust)) {}

    ts::Engine& engine() { return engine_; }
    ts::Scene& scene() { return *engine_.scene(); }

    // Loads a scene now and runs its first frame (where components start).
    void load(const std::string& name) {
        ASSERT_EQ(engine_.loadScene(name), "");
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_.input().beginFrame();
            engine_.runFrame(kFrame);
        }
    }
    void seconds(float s) { frames(static_cast<int>(std::ceil(s / kFrame))); }
    // One frame in which the back key goes up.
    void backKey() {
        engine_.input().beginFrame();
        engine_.input().keyDown("Escape");
        engine_.input().keyUp("Escape");
        engine_.runFrame(kFrame);
    }

    // The object at a path, or the first object of that name (inactive ones too).
    ts::Object* find(const std::string& path) {
        if (ts::Object* found = scene().find(path))
            return found;
        for (ts::Object* o : scene().allObjects())
            if (o->name() == path)
                return o;
        return nullptr;
    }
    bool shown(const std::string& path) {
        ts::Object* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeSelf();
    }
    AllGUI& gui() { return *find("Canvas")->getComponent<AllGUI>(); }
    // Calls an operation as a button binding would.
    void call(const std::string& path, const std::string& component, const std::string& op,
              const ts::Value& argument = {}) {
        ts::Object* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_EQ(ts::InvokeOperation(*o, component, op, argument), "");
    }
    int pref(const std::string& key) { return engine_.prefs().readInt(key, -999); }
    // The advert calls so far ("create banner <unit> top", "full-screen advert 1 show", ...).
    const std::vector<std::string>& adCalls() {
        return ts::RecordingAdService::Of(engine_)->calls();
    }
    bool adCalled(const std::string& call) {
        const auto& calls = adCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

private:
    static ts::EngineConfig MakeConfig(const Adjust& adjust) {
        ts::Log::SetEcho(false);
        ts::Log::Clear();
        GlobalEngine::Reset();
        AllGUI::instance.reset();
        ts::EngineConfig config = ts::test::TestConfig(ts::test::GameAssets());
        config.offline = true;
        config.settings.set("adProvider", "recording");
        if (adjust)
            adjust(config);
        return config;
    }

    ts::Engine engine_;
};

// --- layout checks (GUI pixels, top-left origin) ---

inline bool Inside(const ts::Rect& inner, const ts::Rect& outer) {
    const float e = 0.5f; // rounding of the canvas scale
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

inline bool Overlap(const ts::Rect& a, const ts::Rect& b) {
    const float e = 0.5f;
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
           b.y + e < a.y + a.height;
}

// Siblings under `parent` must not overlap one another and must lie inside it; a hidden
// sibling (the panel's other page) is not drawn and is left out.
inline void ExpectLaidOut(const ts::Object& parent, const std::string& where) {
    const ts::Rect outer = ts::UiRect::RectOf(parent);
    const std::vector<ts::Object*>& kids = parent.children();
    for (size_t i = 0; i < kids.size(); ++i) {
        if (!kids[i]->activeSelf())
            continue;
        const ts::Rect r = ts::UiRect::RectOf(*kids[i]);
        EXPECT_TRUE(Inside(r, outer)) << where << ": " << kids[i]->path() << " sticks out";
        for (size_t j = i + 1; j < kids.size(); ++j)
            EXPECT_FALSE(kids[j]->activeSelf() && Overlap(r, ts::UiRect::RectOf(*kids[j])))
                << where << ": " << kids[i]->path() << " over " << kids[j]->path();
    }
}

// Every text under `parent` (button captions too) fits its rectangle on one line or as it
// wraps: its measured width and height are inside.
inline void ExpectTextsFit(FlowWorld& w, const ts::Object& parent, const std::string& where) {
    for (const ts::Object* o : parent.children()) {
        if (!o->activeSelf())
            continue;
        if (const auto* text = o->getComponent<ts::Text>(); text && !text->text.empty()) {
            const ts::Rect r = ts::UiRect::RectOf(*o);
            const ts::Vec2 size = ts::Gui::Of(w.engine())
                                      .measureText(text->text, text->size * ts::UiRect::ScaleOf(*o),
                                                   text->wrap ? r.width : 0.0f);
            EXPECT_LE(size.x, r.width + 0.5f) << where << ": " << o->path() << " is cut";
            EXPECT_LE(size.y, r.height + 0.5f) << where << ": " << o->path() << " is cut";
        }
        ExpectTextsFit(w, *o, where);
    }
}

// What a HUD element draws: its images' rectangles and its texts' laid-out lines, over the
// object and everything under it (a banner that is off now included).
inline std::vector<ts::Rect> Drawn(ts::Gui& gui, const ts::Object& o) {
    std::vector<ts::Rect> out;
    const ts::Rect r = ts::UiRect::RectOf(o);
    if (o.getComponent<ts::Image>())
        out.push_back(r);
    if (const auto* t = o.getComponent<ts::Text>(); t && !t->text.empty()) {
        const ts::Vec2 m =
            gui.measureText(t->text, t->size * ts::UiRect::ScaleOf(o), t->wrap ? r.width : 0);
        const float x = t->alignment == ts::TextAlign::Left    ? r.x
                        : t->alignment == ts::TextAlign::Right ? r.x + r.width - m.x
                                                               : r.center().x - m.x / 2;
        out.push_back({x, r.center().y - m.y / 2, m.x, m.y});
    }
    for (const ts::Object* child : o.children())
        for (const ts::Rect& c : Drawn(gui, *child))
            out.push_back(c);
    return out;
}

inline bool OverCircle(const ts::Rect& r, const ts::Rect& circle) {
    const ts::Vec2 c = circle.center();
    const ts::Vec2 nearest{std::clamp(c.x, r.x, r.x + r.width),
                           std::clamp(c.y, r.y, r.y + r.height)};
    return glm::distance(nearest, c) + 0.5f < circle.width / 2;
}

} // namespace flow_test
