#pragma once
// A headless engine on an empty scene for the GUI, panel, touch and tilt tests: build object
// trees from scene-file JSON, feed Input as the window would, run frames, read the draw list.

#include "TestKit.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"
#include "render/Gui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_test {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kPixel = 1e-3f; // tolerance of pixel positions

class UiWorld {
public:
    explicit UiWorld(int width = 800, int height = 480) : engine_(MakeConfig(width, height)) {
        EXPECT_EQ(engine_.loadScene("empty"), "");
    }

    ts::Engine& engine() { return engine_; }
    ts::Scene& scene() { return *engine_.scene(); }
    ts::Input& input() { return engine_.input(); }
    ts::Gui& gui() { return ts::Gui::Of(engine_); }

    // Builds one object tree from its scene-file JSON and wakes it.
    ts::Object* build(const ts::Json& object) {
        std::string error;
        ts::Object* root = ts::SceneBuilder(engine_, scene()).addObject(object, "test", error);
        EXPECT_EQ(error, "");
        return root;
    }

    // Runs frames as the host does: the input filled so far is this frame's, then its edges
    // ("this frame") are cleared for the next one.
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine_.runFrame(kFrame);
            engine_.input().beginFrame();
        }
    }

    // A tap: touched down and lifted within one frame.
    void tap(long finger, const ts::Vec2& at) {
        input().fingerDown(finger, at);
        frames();
        input().fingerUp(finger, at);
        frames();
    }

    // The quads of the last GUI pass drawn with `texture`.
    std::vector<ts::GuiQuad> quads(const std::string& texture) {
        std::vector<ts::GuiQuad> out;
        for (const ts::GuiQuad& q : gui().drawList())
            if (q.texture == texture)
                out.push_back(q);
        return out;
    }

private:
    static ts::EngineConfig MakeConfig(int width, int height) {
        ts::Log::SetEcho(false);
        ts::Log::Clear();
        ts::EngineConfig config = ts::test::TestConfig(ts::test::FixtureAssets("ui"));
        config.screenWidth = width;
        config.screenHeight = height;
        return config;
    }

    ts::Engine engine_;
};

} // namespace ui_test
