// The frame: input, fixed physics steps from scaled time, per-frame hooks, sequences, the GUI
// pass and the end of the frame; the delta cap, the time scale and scene loads.

#include "CoreTestKit.h"

#include <cmath>
#include <limits>

namespace ts::test {
namespace {

using Moments = std::vector<std::string>;

// Runs the engine frame by frame on small scenes of labelled probes and compares the calls they
// wrote into a shared trace with the expected order. A probe notes each hook and then runs the
// action registered under "label:hook", which is how a test steps in from inside a frame. The
// trace outlives engines and scenes, so tests that compare it clear it first. Other tests read the
// clock, the current scene or the random numbers directly.
class EngineTest : public CoreTest {};

// The pointer is used after the suspension, so the probe must still be alive when the sequence
// resumes. Started before a frame is run, it resumes in that frame, after the updates and before
// the GUI pass.
Sequence NoteNextFrame(CoreProbe* p) {
    co_await WaitFrame{};
    p->note("sequence");
}

TEST_F(EngineTest, FrameRunsInputPhysicsFrameHooksSequencesGuiThenEndOfFrame) {
    const std::vector<Object*> roots = build(R"({"objects": [
        {"name": "A", "components": [{"type": "CoreProbe", "label": "A"}]},
        {"name": "B", "components": [{"type": "CoreProbe", "label": "B"}]}]})");
    frames(1, 0.01f); // starts; 0.01 s left in the accumulator
    // Drops what building and starting the probes wrote, so the trace below holds a single frame.
    Trace().clear();
    CoreProbe* a = probe(roots[0]);
    a->startSequence(NoteNextFrame(a));
    // The action runs after the hook's own note, hence "A:sees Space" right behind "A:fixedUpdate"
    // in the trace.
    CoreProbe::Actions()["A:fixedUpdate"] = [](CoreProbe& p) {
        p.note(p.engine().input().keyPressedThisFrame("Space") ? "sees Space" : "no Space");
    };
    // Destruction is put off: B still gets its own onGUI after this call, and its onDisable and
    // onDestroy come last in the frame.
    CoreProbe::Actions()["A:onGUI"] = [](CoreProbe& p) { p.scene().destroy(p.scene().find("B")); };
    engine->input().beginFrame();
    // One press made before the frame counts as pressed this frame in both of its physics steps.
    engine->input().keyDown("Space");
    frames(1, 0.03f); // 0.04 s accumulated: two steps
    EXPECT_EQ(Trace(), (Moments{"A:fixedUpdate", "A:sees Space", "B:fixedUpdate", "A:fixedUpdate",
                                "A:sees Space", "B:fixedUpdate", "A:update", "B:update",
                                "A:sequence", "A:onGUI", "B:onGUI", "B:onDisable", "B:onDestroy"}));
}

// Fixed steps of 0.02 s come from scaled time; the delta is capped at 1/3 s.
TEST_F(EngineTest, FixedStepsFollowScaledTimeWithTheDeltaCapped) {
    struct Case {
        float dt;
        float timeScale;
        int frameCount;
        // Total of fixed steps over all frames of the case, not per frame.
        int steps;
        double gameTime;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 60 frames of 1/60 s make 1 s, or 50 steps. A 1 s delta is cut to 1/3 s, which holds 16 whole
    // steps (0.32 s). Ten frames of 0.1 s at scale 0.5 make 0.5 s, or 25 steps. A delta that is
    // negative or not a number adds no time.
    const Case cases[] = {
        {1.0f / 60, 1.0f, 60, 50, 1.0}, {0.02f, 1.0f, 10, 10, 0.2}, {0.05f, 1.0f, 1, 2, 0.05},
        {1.0f, 1.0f, 1, 16, 1.0 / 3},   {0.1f, 0.0f, 10, 0, 0.0},   {0.1f, 0.5f, 10, 25, 0.5},
        {nan, 1.0f, 1, 0, 0.0},         {-1.0f, 1.0f, 1, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " scale " << c.timeScale);
        // Each case gets a new engine, so no accumulator remainder or clock reading carries over
        // from the case before.
        Engine e(CoreConfig());
        ASSERT_EQ(e.loadScene("empty"), "");
        std::vector<Object*> roots;
        SceneBuilder(e, *e.scene())
            .buildSceneJson(Json::parse(R"({"objects": [{"name": "A",
                "components": [{"type": "CoreProbe", "label": "S"}]}]})"),
                            "test", roots);
        e.scene()->activateNewObject(roots[0]);
        e.setTimeScale(c.timeScale);
        Trace().clear();
        for (int i = 0; i < c.frameCount; ++i)
            e.runFrame(c.dt);
        const Moments m = TraceOf("S");
        EXPECT_EQ(std::count(m.begin(), m.end(), "fixedUpdate"), c.steps);
        // Game time includes what is not yet stepped: one frame of 0.05 s runs two steps (0.04 s),
        // yet the clock reads 0.05.
        EXPECT_NEAR(e.time().time, c.gameTime, kTight);
        // Frames are counted even when their delta is refused or the scale is zero.
        EXPECT_EQ(e.time().frameCount, c.frameCount);
    }
}

TEST_F(EngineTest, TimeScaleRejectsNegativeAndNotANumber) {
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // A bad value is turned into 0, which stops game time, and is not reported as an error.
        engine->setTimeScale(bad);
        EXPECT_EQ(engine->time().timeScale, 0.0f);
    }
    engine->setTimeScale(0.25f);
    // Scaled time is 4 x 0.1 x 0.25 = 0.1 s while unscaled time runs on to 0.4 s.
    frames(4, 0.1f);
    EXPECT_NEAR(engine->time().time, 0.1, 1e-6);
    EXPECT_NEAR(engine->time().unscaledTime, 0.4, 1e-6);
}

// A load asked for during a frame (even the "now" form) happens once the frame is over.
TEST_F(EngineTest, SceneLoadRequestedInAHookHappensAtTheEndOfTheFrame) {
    for (bool now : {false, true}) {
        SCOPED_TRACE(now ? "loadScene" : "requestLoadScene");
        Trace().clear();
        buildOne(R"({"name": "A", "components": [{"type": "CoreProbe", "label": "A"}]})");
        CoreProbe::Actions()["A:update"] = [now](CoreProbe& p) {
            if (now)
                EXPECT_EQ(p.engine().loadScene("with space"), "");
            else
                p.engine().requestLoadScene("with space");
        };
        const Scene* before = engine->scene();
        frames(1);
        Moments seen = TraceOf("A");
        // The number of physics steps in the frame does not matter here, so they are taken out
        // before the comparison.
        std::erase(seen, "fixedUpdate");
        // onGUI after update shows that the old scene finishes its frame; only then is it disabled
        // and destroyed.
        EXPECT_EQ(seen, (Moments{"awake", "onEnable", "start", "update", "onGUI", "onDisable",
                                 "onDestroy"}));
        EXPECT_NE(engine->scene(), before);
        EXPECT_EQ(engine->sceneName(), "with space");
        EXPECT_NE(engine->scene()->find("Spaced"), nullptr);
        // Between frames a load takes effect before the call returns, so the second pass starts
        // from an empty scene.
        ASSERT_EQ(engine->loadScene("empty"), "");
    }
}

// A loaded scene is active as a whole before anything wakes, and wakes as a whole before
// anything starts: lookups in awake see objects listed before and after, whatever the order.
TEST_F(EngineTest, LoadedSceneWakesWholeThenStartsWholeBeforeTheFirstFrame) {
    Trace().clear();
    // Looks up by name, by path through a parent and by tag; one missing object is enough for
    // "misses some".
    const auto look = [](CoreProbe& p) {
        const Scene& s = p.scene();
        const bool all = s.find("Early") && s.find("Late") && s.find("Middle/Child") &&
                         s.findWithTag("Finish") && s.findWithTag("Respawn");
        p.note(all ? "sees all" : "misses some");
    };
    for (const char* label : {"Early", "Child", "Late"})
        CoreProbe::Actions()[std::string(label) + ":awake"] = look;
    ASSERT_EQ(engine->loadScene("lookups"), "");
    // No frame is run in this test: waking, enabling and starting all happen inside loadScene.
    EXPECT_EQ(Trace(), (Moments{"Early:awake", "Early:sees all", "Child:awake", "Child:sees all",
                                "Late:awake", "Late:sees all", "Early:onEnable", "Child:onEnable",
                                "Late:onEnable", "Early:start", "Child:start", "Late:start"}));
}

TEST_F(EngineTest, FailedLoadKeepsTheCurrentScene) {
    buildOne(R"({"name": "Keep"})");
    const Scene* before = engine->scene();
    // A scene is asked for by bare name: "empty" loads elsewhere in these tests, but the same name
    // with a folder in front is refused. A file that cannot be parsed must fail before the current
    // scene is touched.
    for (const char* name : {"missing", "../scenes/empty", "scenes/empty", "bad_json", ""}) {
        SCOPED_TRACE(name);
        EXPECT_NE(engine->loadScene(name), "");
        // The same pointer shows that the scene was kept, not torn down and rebuilt.
        EXPECT_EQ(engine->scene(), before);
        EXPECT_NE(engine->scene()->find("Keep"), nullptr);
    }
}

TEST_F(EngineTest, RandomNumbersFollowTheConfiguredSeed) {
    // Builds an engine per call, so the numbers depend on the seed and not on earlier draws.
    // Twenty draws make a chance match between two seeds practically impossible.
    auto draws = [](uint64_t seed) {
        EngineConfig config = CoreConfig();
        config.seed = seed;
        Engine e(config);
        std::vector<int> out;
        for (int i = 0; i < 20; ++i)
            out.push_back(e.random().range(0, 1000));
        return out;
    };
    EXPECT_EQ(draws(5), draws(5));
    EXPECT_NE(draws(5), draws(6));
}

} // namespace
} // namespace ts::test
