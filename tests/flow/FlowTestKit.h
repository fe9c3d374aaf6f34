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
#include "services/RecordingAdService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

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

} // namespace flow_test
