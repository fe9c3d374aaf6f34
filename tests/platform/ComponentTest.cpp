// The moments of a component: their order, parents before children, start once before the
// first frame or physics step, and what disabled components and inactive objects do not run.

#include "CoreTestKit.h"

namespace ts::test {
namespace {

using Moments = std::vector<std::string>;

class ComponentTest : public CoreTest {};

// Two components on the parent and one on the child, so a trace shows both the order within an
// object and the order between parent and child.
const char* kFamily = R"({"name": "Parent", "components": [
        {"type": "CoreProbe", "label": "P1"}, {"type": "CoreProbe", "label": "P2"}],
    "children": [{"name": "Child", "components": [{"type": "CoreProbe", "label": "C"}]}]})";

// A built tree wakes as a whole (every awake, then every onEnable), parents first.
TEST_F(ComponentTest, SceneWakesParentsBeforeChildrenAndComponentsInOrder) {
    buildOne(kFamily);
    EXPECT_EQ(Trace(), (Moments{"P1:awake", "P2:awake", "C:awake", "P1:onEnable", "P2:onEnable",
                                "C:onEnable"}));
    Trace().clear();
    frames(1); // 1/60 s: no physics step yet
    EXPECT_EQ(Trace(), (Moments{"P1:start", "P2:start", "C:start", "P1:update", "P2:update",
                                "C:update", "P1:onGUI", "P2:onGUI", "C:onGUI"}));
    Trace().clear();
    frames(1); // the accumulated 1/30 s makes one step of 0.02 s
    EXPECT_EQ(Trace(), (Moments{"P1:fixedUpdate", "P2:fixedUpdate", "C:fixedUpdate", "P1:update",
                                "P2:update", "C:update", "P1:onGUI", "P2:onGUI", "C:onGUI"}));
}

TEST_F(ComponentTest, StartRunsOnceBeforeTheFirstPhysicsStep) {
    buildOne(R"({"name": "A", "components": [{"type": "CoreProbe", "label": "A"}]})");
    // The steps use 0.04 s and leave 0.01 s over; with the next frame's 0.02 s that makes 0.03 s,
    // enough for exactly one more step.
    frames(1, 0.05f); // two steps of 0.02 s
    frames(1, 0.02f);
    EXPECT_EQ(TraceOf("A"), (Moments{"awake", "onEnable", "start", "fixedUpdate", "fixedUpdate",
                                     "update", "onGUI", "fixedUpdate", "update", "onGUI"}));
}

TEST_F(ComponentTest, DestructionEndsWithDisableThenDestroyOnce) {
    Object* parent = buildOne(kFamily);
    // Frames of 0.005 s stay below the 0.02 s physics step, so no fixedUpdate appears in the trace
    // compared below.
    frames(1, 0.005f);
    Trace().clear();
    scene().destroy(parent);
    // The second request for the same object must not bring a second onDisable or onDestroy.
    scene().destroy(parent);
    EXPECT_TRUE(Trace().empty()) << "destruction waits for the end of the frame";
    frames(1, 0.005f);
    // The doomed objects still run their whole last frame. Each component is then disabled and
    // destroyed before the next one is touched, unlike waking, where every awake comes before the
    // first onEnable.
    EXPECT_EQ(Trace(), (Moments{"P1:update", "P2:update", "C:update", "P1:onGUI", "P2:onGUI",
                                "C:onGUI", "P1:onDisable", "P1:onDestroy", "P2:onDisable",
                                "P2:onDestroy", "C:onDisable", "C:onDestroy"}));
    Trace().clear();
    // These frames bring the total to 0.025 s, past a physics step, so the empty trace covers
    // fixedUpdate too.
    frames(3, 0.005f);
    EXPECT_TRUE(Trace().empty());
}

// A component disabled in the file, or on an inactive object, runs no frame, physics or GUI code.
TEST_F(ComponentTest, DisabledComponentsAndInactiveObjectsRunNoPerFrameCode) {
    struct Case {
        const char* object;
        Moments expected;
    };
    // A disabled component on an active object still gets its awake, whereas an inactive object,
    // or an active child under an inactive parent, gets nothing at all.
    const Case cases[] = {
        {R"({"name": "D", "components": [{"type": "CoreProbe", "label": "X", "enabled": false}]})",
         {"awake"}},
        {R"({"name": "I", "active": false, "components": [{"type": "CoreProbe", "label": "X"}]})",
         {}},
        {R"({"name": "Off", "active": false,
             "children": [{"name": "Kid", "components": [{"type": "CoreProbe", "label": "X"}]}]})",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        Trace().clear();
        buildOne(c.object);
        frames(5);
        EXPECT_EQ(TraceOf("X"), c.expected);
    }
}

TEST_F(ComponentTest, EnablingAtRunTimeStartsBeforeTheNextFrameAndDisablingStopsHooks) {
    Object* o = buildOne(
        R"({"name": "D", "components": [{"type": "CoreProbe", "label": "X", "enabled": false}]})");
    frames(2, 0.005f);
    // Enabling calls onEnable at once, but start waits for the next frame.
    probe(o)->setEnabled(true);
    EXPECT_EQ(TraceOf("X"), (Moments{"awake", "onEnable"}));
    frames(1, 0.005f); // no physics step yet
    probe(o)->setEnabled(false);
    // Disabling twice must give a single onDisable, as only a real change calls the hook.
    probe(o)->setEnabled(false);
    frames(3);
    // Enabling again repeats onEnable but not start, which has already run.
    probe(o)->setEnabled(true);
    EXPECT_EQ(TraceOf("X"),
              (Moments{"awake", "onEnable", "start", "update", "onGUI", "onDisable", "onEnable"}));
    EXPECT_TRUE(probe(o)->started());
}

TEST_F(ComponentTest, ActivatingAnObjectWakesItAndItsChildrenOnce) {
    Object* o = buildOne(R"({"name": "Off", "active": false,
        "components": [{"type": "CoreProbe", "label": "P"}],
        "children": [{"name": "Kid", "components": [{"type": "CoreProbe", "label": "K"}]}]})");
    frames(1);
    EXPECT_TRUE(Trace().empty());
    o->setActive(true);
    // Activation at run time finishes the parent, awake and onEnable, before it reaches the child;
    // a freshly built tree instead runs all awakes first.
    EXPECT_EQ(Trace(), (Moments{"P:awake", "P:onEnable", "K:awake", "K:onEnable"}));
    frames(1, 0.01f);
    Trace().clear();
    // Once awake, the objects answer further toggles with onDisable and onEnable alone.
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(Trace(), (Moments{"P:onDisable", "K:onDisable", "P:onEnable", "K:onEnable"}));
    EXPECT_TRUE(o->findChild("Kid")->activeInHierarchy());
}

TEST_F(ComponentTest, ComponentAddedInAHookWakesAtOnceAndStartsBeforeItsFirstFrame) {
    Object* o = buildOne(R"({"name": "A", "components": [{"type": "CoreProbe", "label": "A"}]})");
    CoreProbe::Actions()["A:update"] = [](CoreProbe& a) {
        // The action removes itself so that the second frame does not add another component.
        CoreProbe::Actions().erase("A:update");
        a.object().addComponent<CoreProbe>()->label = "late"; // label set after its awake
    };
    frames(2, 0.005f); // no physics step
    // addComponent wakes the new component before it returns, so these two moments carry the
    // default label "probe".
    EXPECT_EQ(TraceOf("probe"), (Moments{"awake", "onEnable"}));
    // One set of frame moments over two frames: a component added during an update joins in with
    // the next frame.
    EXPECT_EQ(TraceOf("late"), (Moments{"start", "update", "onGUI"}));
    EXPECT_EQ(o->components().size(), 2u);
}

TEST_F(ComponentTest, RemovedComponentLeavesAtTheEndOfTheFrame) {
    Object* o = buildOne(R"({"name": "A", "components": [
        {"type": "CoreProbe", "label": "A"}, {"type": "CoreProbe", "label": "B"}]})");
    frames(1, 0.005f);
    Trace().clear();
    // Index 1 is B, the second component in the object's order.
    CoreProbe* b = o->getComponentsInChildren<CoreProbe>()[1];
    const Ref<CoreProbe> ref(b);
    o->removeComponent(b);
    EXPECT_TRUE(ref) << "a removal waits for the end of the frame";
    frames(1, 0.005f);
    frames(1, 0.005f);
    EXPECT_EQ(TraceOf("B"), (Moments{"update", "onGUI", "onDisable", "onDestroy"}));
    // Two frames of update and onGUI make four moments. The three frames of this test last 0.015 s
    // in total, so no physics step adds to the count.
    EXPECT_EQ(TraceOf("A").size(), 4u);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->components().size(), 1u);
    EXPECT_EQ(probe(o)->label, "A");
}

TEST_F(ComponentTest, AwakeThatHidesItsObjectStopsTheRestOfTheActivation) {
    // Set before the object is built, because its awake runs inside buildOne.
    CoreProbe::Actions()["A:awake"] = [](CoreProbe& a) { a.object().setActive(false); };
    Object* o = buildOne(R"({"name": "A", "components": [
        {"type": "CoreProbe", "label": "A"}, {"type": "CoreProbe", "label": "B"}]})");
    frames(2);
    EXPECT_EQ(Trace(), (Moments{"A:awake"}));
    // Without this the action would still be waiting in the table during the activation below.
    CoreProbe::Actions().clear();
    o->setActive(true);
    // The trace was not cleared, so the leading A:awake is the one from the build. Activation
    // resumes with A's onEnable and does not wake A again.
    EXPECT_EQ(Trace(), (Moments{"A:awake", "A:onEnable", "B:awake", "B:onEnable"}));
}

} // namespace
} // namespace ts::test
