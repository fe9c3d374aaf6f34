// Timed sequences: waits in scaled and unscaled seconds, one frame or a condition; several at
// once; ending silently with their component, its object or the scene.

#include "CoreTestKit.h"

#include "engine/Binding.h"

#include <algorithm>
#include <stdexcept>

namespace ts::test {
namespace {

using Moments = std::vector<std::string>;

// Drives coroutine sequences frame by frame and compares the notes they leave in the shared trace
// with the frames in which they should appear. A test builds a probe, hands it a sequence, lets
// the engine run frames of fixed length and then reads the trace, the scene's list of sequences or
// the log. The trace and the log outlive a single probe, so the tests that loop over cases clear
// them before building the next one.
class SequenceTest : public CoreTest {
protected:
    // The label goes into the JSON unescaped, so it must not hold quotes or backslashes. run()
    // only picks up notes of a probe labelled "S", the default.
    CoreProbe* make(const char* label = "S") {
        Object* o = buildOne(
            std::string(R"({"name": "Owner", "components": [{"type": "CoreProbe", "label": ")") +
            label + "\"}]}");
        return probe(o);
    }
    // Runs frames of 0.1 s and returns, for each frame, what the sequence noted in it.
    std::vector<Moments> run(int count) {
        std::vector<Moments> out;
        for (int i = 0; i < count; ++i) {
            // Remembering the size before the frame assigns each note to the frame that wrote it.
            // A frame without a step still adds an empty list, so index i is always frame i + 1.
            const size_t before = Trace().size();
            frames(1, 0.1f);
            Moments m;
            for (size_t k = before; k < Trace().size(); ++k)
                if (Trace()[k].rfind("S:step", 0) == 0)
                    m.push_back(Trace()[k].substr(2));
            out.push_back(m);
        }
        return out;
    }
};

// Notes "step 0" before the first wait and "step 1" and "step 2" after each of two equal waits, so
// the second step shows when a wait begun in the middle of a run ends. `condition` is read only
// for the Until kind and may be null for the others; what it points to must outlive the sequence.
Sequence Steps(CoreProbe* p, SequenceWait::Kind kind, float seconds, const bool* condition) {
    p->note("step 0");
    for (int i = 1; i <= 2; ++i) {
        switch (kind) {
        case SequenceWait::Kind::Seconds:
            co_await WaitSeconds{seconds};
            break;
        case SequenceWait::Kind::UnscaledSeconds:
            co_await WaitUnscaledSeconds{seconds};
            break;
        case SequenceWait::Kind::Frame:
            co_await WaitFrame{};
            break;
        default:
            // The pointer is captured, not the value, so a change the test makes between frames is
            // seen at the next check.
            co_await WaitUntil{[condition] { return *condition; }};
            break;
        }
        p->note("step " + std::to_string(i));
    }
}

// Frames of 0.1 s; `pausedUntil` frames run with the time scale at 0 first.
TEST_F(SequenceTest, WaitsResumeAfterTheFrameTheyAskFor) {
    struct Case {
        const char* name;
        SequenceWait::Kind kind;
        float seconds;
        int pausedFrames;
        int step1Frame, step2Frame; // 1-based frames in which each step ran
    };
    // With 0.25 s and frames of 0.1 s, 0.3 s is the first sum to reach the wait, hence frame 3.
    // The second wait counts from there and ends in frame 6; carrying over the spare 0.05 s would
    // give frame 5. Four paused frames add nothing to scaled time, which shifts the steps to 7 and
    // 10.
    const Case cases[] = {
        {"scaled seconds", SequenceWait::Kind::Seconds, 0.25f, 0, 3, 6},
        {"scaled seconds hold while paused", SequenceWait::Kind::Seconds, 0.25f, 4, 7, 10},
        {"unscaled seconds run while paused", SequenceWait::Kind::UnscaledSeconds, 0.25f, 4, 3, 6},
        {"one frame", SequenceWait::Kind::Frame, 0, 0, 1, 2},
        {"zero seconds wait for the next frame", SequenceWait::Kind::Seconds, 0.0f, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace().clear();
        engine->setTimeScale(c.pausedFrames > 0 ? 0.0f : 1.0f);
        CoreProbe* p = make();
        p->startSequence(Steps(p, c.kind, c.seconds, nullptr));
        EXPECT_EQ(TraceOf("S").back(), "step 0") << "runs at once up to its first wait";
        std::vector<Moments> byFrame;
        for (int f = 1; f <= 12; ++f) {
            // Scaled time starts again just before the first unpaused frame: with 4 paused frames,
            // before frame 5.
            if (f == c.pausedFrames + 1)
                engine->setTimeScale(1.0f);
            const std::vector<Moments> one = run(1);
            byFrame.push_back(one[0]);
        }
        // Comparing all 12 frames, the empty ones included, also catches a step that comes early
        // or twice.
        for (int f = 1; f <= 12; ++f) {
            Moments expected;
            if (f == c.step1Frame)
                expected.push_back("step 1");
            if (f == c.step2Frame)
                expected.push_back("step 2");
            EXPECT_EQ(byFrame[f - 1], expected) << "frame " << f;
        }
        // The next case builds another probe with the same label, whose notes could not be told
        // from those of this one.
        scene().destroyImmediate(&p->object());
    }
}

TEST_F(SequenceTest, WaitUntilResumesInTheFirstFrameTheConditionHolds) {
    CoreProbe* p = make();
    bool ready = false;
    p->startSequence(Steps(p, SequenceWait::Kind::Until, 0, &ready));
    EXPECT_EQ(run(3), (std::vector<Moments>{{}, {}, {}}));
    ready = true;
    // The condition stays true, yet the second wait still takes a frame of its own instead of
    // ending in the same one.
    EXPECT_EQ(run(2), (std::vector<Moments>{{"step 1"}, {"step 2"}}));
    EXPECT_EQ(scene().sequences().size(), 0u);
}

TEST_F(SequenceTest, SeveralRunAtOnceOnOneComponent) {
    CoreProbe* p = make();
    p->startSequence(Steps(p, SequenceWait::Kind::Seconds, 0.25f, nullptr));
    p->startSequence(Steps(p, SequenceWait::Kind::Frame, 0, nullptr));
    EXPECT_EQ(scene().sequences().size(), 2u);
    // The waits of 0.25 s end in frames 3 and 6 and the one-frame waits in 1 and 2, so neither
    // sequence delays the other.
    EXPECT_EQ(run(6),
              (std::vector<Moments>{{"step 1"}, {"step 2"}, {"step 1"}, {}, {}, {"step 2"}}));
}

// The owner's end ends the sequence: it never resumes and nothing is logged.
TEST_F(SequenceTest, EndsSilentlyWithItsComponentObjectOrScene) {
    struct Case {
        const char* name;
        std::function<void(SequenceTest&, CoreProbe*)> end;
    };
    const Case cases[] = {
        {"component removed", [](SequenceTest&, CoreProbe* p) { p->object().removeComponent(p); }},
        {"object destroyed",
         [](SequenceTest& t, CoreProbe* p) { t.scene().destroy(&p->object()); }},
        {"parent destroyed at once",
         [](SequenceTest& t, CoreProbe* p) {
             Object* holder = t.scene().createObject("Holder");
             // The probe's object becomes a child, so destroying the holder has to reach the
             // sequence through the hierarchy.
             p->object().setParent(holder);
             t.scene().destroyImmediate(holder);
         }},
        {"scene unloaded",
         [](SequenceTest& t, CoreProbe*) { ASSERT_EQ(t.engine->loadScene("empty"), ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace().clear();
        Log::Clear();
        CoreProbe* p = make();
        // Step 1 would run in frame 3; the end takes effect by the end of frame 2 at the latest.
        p->startSequence(Steps(p, SequenceWait::Kind::Seconds, 0.25f, nullptr));
        run(1);
        c.end(*this, p);
        // Frames 2 to 6 cover frame 3, where a surviving sequence would note step 1.
        run(5);
        const Moments seen = TraceOf("S");
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "step 1"), 0);
        EXPECT_EQ(seen.back(), "onDestroy");
        // Asks the engine for its current scene, since the last case has loaded another one.
        EXPECT_EQ(engine->scene()->sequences().size(), 0u);
        for (const LogLine& l : Log::Lines())
            EXPECT_NE(l.level, LogLevel::Error) << l.text;
    }
}

TEST_F(SequenceTest, OperationReturningASequenceStartsItWhenCalled) {
    CoreProbe* p = make();
    p->label = "C";
    ASSERT_EQ(InvokeOperation(p->object(), "CoreProbe", "Countdown", {}), "");
    frames(25, 0.1f); // 2.5 s: two of the three ticks
    Moments ticks;
    for (const std::string& m : TraceOf("C"))
        if (m.rfind("tick", 0) == 0)
            ticks.push_back(m);
    EXPECT_EQ(ticks, (Moments{"tick 1", "tick 2"}));
}

Sequence Throws(CoreProbe* p) {
    // Waiting first makes the exception leave the coroutine while a frame resumes it, not while it
    // is being started.
    co_await WaitFrame{};
    throw std::runtime_error("out of fuel");
}

TEST_F(SequenceTest, FailingSequenceIsLoggedAndDropped) {
    CoreProbe* p = make();
    p->startSequence(Throws(p));
    frames(2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "out of fuel"));
    EXPECT_EQ(scene().sequences().size(), 0u);
}

} // namespace
} // namespace ts::test
