// Audio players without a device: the state a device would hear, frame by frame.
#include "audio/AudioPlayer.h"

#include "AppTestKit.h"
#include "audio/AudioSystem.h"
#include "audio/WavFile.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

using app_test::kFrame;
using app_test::World;

// Far below one frame (about 0.0167 s), so a clock that is a single frame out fails while float
// rounding passes.
constexpr float kTolerance = 1e-4f; // seconds

const ts::SoundClip kShort{"sounds/hit.wav"};       // well under a second
const ts::SoundClip kLong{"sounds/rotor_loop.wav"}; // seconds long

// Reads the length from the generated file itself, so the expected times do not depend on the
// player under test. A failed read fails the test but does not stop it.
float Duration(const ts::SoundClip& clip) {
    ts::WavFile wav;
    EXPECT_EQ(ts::WavFile::Read(std::string(TS_GENERATED_ASSETS) + "/" + clip.path, wav), "");
    return wav.duration();
}

// Clip and loop are set after the component has been added, and the player stays stopped until a
// test calls play.
ts::AudioPlayer* AddPlayer(World& w, const ts::SoundClip& clip, bool loop = false) {
    ts::Object* o = w.scene().createObject("Speaker");
    auto* p = o->addComponent<ts::AudioPlayer>();
    p->clip = clip;
    p->loop = loop;
    return p;
}

// With no device, the tests below can count time in frames run, not in seconds of real playback.
TEST(AudioPlayer, HeadlessEnginesOpenNoDevice) {
    World w;
    EXPECT_FALSE(ts::AudioSystem::Of(w.engine()).hasDevice());
}

// One row of the state table: the steps are run in order on a new player, then its state is
// compared with the last three fields.
struct Transition {
    const char* name;
    ts::SoundClip clip;
    bool loop;
    // Steps on the player; a number runs that many frames.
    std::vector<std::function<void(World&, ts::AudioPlayer&)>> steps;
    bool playing;
    bool paused;
    // A function, not a number, because the looping case has to read the clip's file for its
    // length; it is called when the case is checked.
    std::function<float()> time; // expected seconds into the clip
};

// Turns a frame count into a step. The count is copied into the lambda, which outlives this call.
auto Frames(int n) {
    return [n](World& w, ts::AudioPlayer&) { w.frames(n); };
}
// Turns a player method without arguments into a step: Op(&P::pause) later calls pause() on the
// case's player.
auto Op(void (ts::AudioPlayer::*op)()) {
    return [op](World&, ts::AudioPlayer& p) { (p.*op)(); };
}

TEST(AudioPlayer, StateTransitions) {
    using P = ts::AudioPlayer;
    // Wraps a fixed time as the function that Transition expects.
    const auto t = [](float seconds) { return [seconds] { return seconds; }; };
    // Times are counted in frames that moved the clock. In "unPause resumes where it stopped", 30
    // frames play, 30 pass while paused and 6 more play, so the position is 36 frames, or 0.6 s. A
    // paused player reports isPlaying() false and isPaused() true; a stopped one reports both
    // false.
    const Transition cases[] = {
        {"new player is stopped", kLong, false, {Frames(5)}, false, false, t(0)},
        {"play starts at zero", kLong, false, {Op(&P::play)}, true, false, t(0)},
        {"clock advances by frame time",
         kLong,
         false,
         {Op(&P::play), Frames(30)},
         true,
         false,
         t(30 * kFrame)},
        {"pause holds the position",
         kLong,
         false,
         {Op(&P::play), Frames(30), Op(&P::pause), Frames(30)},
         false,
         true,
         t(30 * kFrame)},
        {"unPause resumes where it stopped",
         kLong,
         false,
         {Op(&P::play), Frames(30), Op(&P::pause), Frames(30), Op(&P::unPause), Frames(6)},
         true,
         false,
         t(36 * kFrame)},
        {"play after pause restarts",
         kLong,
         false,
         {Op(&P::play), Frames(30), Op(&P::pause), Op(&P::play)},
         true,
         false,
         t(0)},
        {"stop rewinds",
         kLong,
         false,
         {Op(&P::play), Frames(30), Op(&P::stop)},
         false,
         false,
         t(0)},
        {"pause of a stopped player does nothing",
         kLong,
         false,
         {Op(&P::pause)},
         false,
         false,
         t(0)},
        {"unPause of a playing player does nothing",
         kLong,
         false,
         {Op(&P::play), Frames(3), Op(&P::unPause), Frames(3)},
         true,
         false,
         t(6 * kFrame)},
        {"a clip stops at its end", kShort, false, {Op(&P::play), Frames(60)}, false, false, t(0)},
        {"a looping clip wraps",
         kShort,
         true,
         {Op(&P::play), Frames(60)},
         true,
         false,
         [] { return std::fmod(60 * kFrame, Duration(kShort)); }},
        {"a muted player plays on",
         kLong,
         false,
         {[](World&, P& p) { p.setMute(true); }, Op(&P::play), Frames(12)},
         true,
         false,
         t(12 * kFrame)},
        {"play without a clip stays stopped",
         {},
         false,
         {Op(&P::play), Frames(3)},
         false,
         false,
         t(0)},
    };
    for (const Transition& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // The player lives in this case's own World, so no clock or state carries over between
        // rows.
        ts::AudioPlayer* p = AddPlayer(w, c.clip, c.loop);
        for (const auto& step : c.steps)
            step(w, *p);
        EXPECT_EQ(p->isPlaying(), c.playing);
        EXPECT_EQ(p->isPaused(), c.paused);
        EXPECT_NEAR(p->time(), c.time(), kTolerance);
    }
}

// At half scale, 20 frames move the clip by 10 frames' worth. At scale zero the clock stays at 0,
// yet the player still counts as playing.
TEST(AudioPlayer, ClockFollowsScaledTime) {
    const struct {
        float scale;
        float expected;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 10 * kFrame}, {1.0f, 20 * kFrame}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        World w;
        ts::AudioPlayer* p = AddPlayer(w, kLong);
        p->play();
        w.engine().setTimeScale(c.scale);
        w.frames(20);
        EXPECT_TRUE(p->isPlaying());
        EXPECT_NEAR(p->time(), c.expected, kTolerance);
    }
}

// The playback rate speeds the clip's clock (a rotor winding up), within its bounds.
TEST(AudioPlayer, ClockFollowsThePitchWithinItsBounds) {
    // At pitch 1.5, 20 frames advance the clip by 30 frames' worth, or 0.5 s. The last two pitches
    // lie outside the bounds, so their expected times use the bound in place of the value that was
    // set.
    const struct {
        float pitch;
        float expected;
    } cases[] = {{1.0f, 20 * kFrame},
                 {1.5f, 30 * kFrame},
                 {0.1f, 20 * kFrame * ts::AudioPlayer::kLowestPitch},
                 {9.0f, 20 * kFrame * ts::AudioPlayer::kHighestPitch}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        World w;
        ts::AudioPlayer* p = AddPlayer(w, kLong);
        p->setPitch(c.pitch);
        p->play();
        w.frames(20);
        EXPECT_NEAR(p->time(), c.expected, kTolerance);
    }
}

TEST(AudioPlayer, ClockStandsStillInTheBackground) {
    World w;
    ts::AudioPlayer* p = AddPlayer(w, kLong);
    p->play();
    w.frames(10);
    // Frames go on running in the background, but these 30 must add nothing to the clip's
    // position.
    w.engine().appFocus().background = true;
    w.frames(30);
    EXPECT_TRUE(ts::AudioSystem::Of(w.engine()).suspended());
    EXPECT_NEAR(p->time(), 10 * kFrame, kTolerance);
    w.engine().appFocus().background = false;
    w.frames(5);
    EXPECT_TRUE(p->isPlaying());
    // 10 frames before and 5 after: the clip resumes where it stood and does not catch up on the
    // time away.
    EXPECT_NEAR(p->time(), 15 * kFrame, kTolerance);
}

TEST(AudioPlayer, PlayOnAwakeFollowsTheObjectsActivity) {
    World w;
    // The object is built inactive, so playOnAwake must not start the clip until the object is
    // first activated.
    ts::Object* o = w.build({{"name", "Music Audio"},
                             {"active", false},
                             {"components",
                              {{{"type", "AudioPlayer"},
                                {"clip", kLong.path},
                                {"loop", true},
                                {"playOnAwake", true}}}}});
    auto* p = o->getComponent<ts::AudioPlayer>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isPlaying());
    o->setActive(true);
    // No frame runs between the activation and this check: the clip starts within setActive.
    EXPECT_TRUE(p->isPlaying());
    w.frames(10);
    o->setActive(false);
    EXPECT_FALSE(p->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(p->isPlaying());
    // Turning the object off stops the clip and does not pause it, so the second start is from
    // zero and not from frame 10.
    EXPECT_NEAR(p->time(), 0.0f, kTolerance);
}

TEST(AudioPlayer, OneShotsOverlapAndEnd) {
    World w;
    ts::AudioPlayer* p = AddPlayer(w, kLong);
    p->play();
    p->playOneShot(kShort);
    w.frames(5);
    p->playOneShot(kShort, 0.5f);
    // The first one-shot must still be sounding after five frames, so kShort has to be longer than
    // that.
    EXPECT_EQ(p->oneShotsPlaying(), 2);
    EXPECT_TRUE(p->isPlaying());
    // Rounded up with one frame to spare: a clip of 0.31 s is 18.6 frames, so 20 are run. This
    // outlasts the second one-shot too, which started last.
    w.frames(int(std::ceil(Duration(kShort) / kFrame)) + 1);
    EXPECT_EQ(p->oneShotsPlaying(), 0);
    EXPECT_TRUE(p->isPlaying()); // the clip plays on
}

TEST(AudioPlayer, OneShotsAreCappedAndFollowPauseAndStop) {
    World w;
    // The player has no clip of its own; one-shots bring theirs, and pause and stop still act on
    // them.
    ts::AudioPlayer* p = AddPlayer(w, {});
    // Asks for three more than the cap; the count must stay at the cap.
    for (int i = 0; i < ts::AudioPlayer::kMaxOneShots + 3; ++i)
        p->playOneShot(kShort);
    EXPECT_EQ(p->oneShotsPlaying(), ts::AudioPlayer::kMaxOneShots);
    p->pause();
    EXPECT_TRUE(p->isPaused());
    w.frames(120); // longer than the clip: paused one-shots wait
    EXPECT_EQ(p->oneShotsPlaying(), ts::AudioPlayer::kMaxOneShots);
    p->unPause();
    p->stop();
    // Checked without running a frame: stop ends the one-shots at once.
    EXPECT_EQ(p->oneShotsPlaying(), 0);
}

TEST(AudioPlayer, UnreadableClipsStayStoppedAndWarnOnce) {
    const struct {
        const char* name;
        std::string content; // empty: no file at all
    } cases[] = {{"missing", ""}, {"not a wave", "this is not audio"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // The "missing" case skips this, so its path leads to no file.
        if (!c.content.empty())
            w.dir().write("sounds/bad.wav", c.content);
        ts::AudioPlayer* p = AddPlayer(w, {"sounds/bad.wav"});
        p->play();
        // A second play and a one-shot of the same clip give two more chances to warn, and the
        // count below must still be one.
        p->play();
        p->playOneShot({"sounds/bad.wav"});
        EXPECT_FALSE(p->isPlaying());
        EXPECT_EQ(p->oneShotsPlaying(), 0);
        // The log was cleared when this case's World was made, so the count covers this case
        // alone.
        int warnings = 0;
        for (const ts::LogLine& line : ts::Log::Lines())
            warnings += line.level == ts::LogLevel::Warning &&
                        line.text.find("bad.wav") != std::string::npos;
        EXPECT_EQ(warnings, 1);
    }
}

TEST(AudioPlayer, PlayClipAtPointUsesATemporaryPlayer) {
    World w;
    const ts::Vec3 at{10.0f, 2.0f, -4.0f};
    ts::AudioPlayer::PlayClipAtPoint(w.scene(), kShort, at, 0.7f);
    ts::Object* holder = w.scene().find("One shot audio");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->position(), at);
    auto* p = holder->getComponent<ts::AudioPlayer>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(p->spatial);
    EXPECT_FLOAT_EQ(p->volume, 0.7f);
    // Enough frames for the clip to end and for its holder to be removed from the scene.
    w.frames(int(std::ceil(Duration(kShort) / kFrame)) + 2);
    EXPECT_EQ(w.scene().find("One shot audio"), nullptr);

    // A clip that cannot be read must leave no holder behind, even before a frame has run.
    ts::AudioPlayer::PlayClipAtPoint(w.scene(), {"sounds/none.wav"}, at);
    EXPECT_EQ(w.scene().find("One shot audio"), nullptr);
}

} // namespace
