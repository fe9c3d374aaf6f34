// Scene objects: transform in local and world space, hierarchy, activity and named messages.

#include "CoreTestKit.h"

#include "engine/Layers.h"

namespace ts::test {
namespace {

// Builds small object trees from JSON and checks what the objects report after being moved,
// reparented, switched off or sent a message. Expected poses are worked out by hand from the
// game's axes, where a heading of 90 turns forward to the right. The message tests read two logs
// shared by the whole process, the probes' trace and the error log, which must be emptied between
// cases.
constexpr float kTolerance = 1e-4f;

// Compares by distance, so the tolerance bounds the error of the whole vector and not of each
// component. A failure would otherwise show just that distance, hence the printed vector.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, kTolerance)
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class ObjectTest : public CoreTest {};

// The child's offset (0, 0, 1) is scaled to (0, 0, 2), turned by the heading of 90 to (2, 0, 0)
// and then added to the parent's 10, which gives x = 12.
TEST_F(ObjectTest, WorldPoseComposesParentPositionRotationAndScale) {
    Object* parent = buildOne(R"({"name": "P", "position": [10, 0, 0], "rotation": [0, 90, 0],
        "scale": [2, 2, 2], "children": [{"name": "C", "position": [0, 0, 1]}]})");
    Object* child = parent->findChild("C");
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), kRight);
    ExpectNear(child->right(), -kForward);
    ExpectNear(child->up(), kUp);
    child->setPosition({10, 0, -4}); // four units to the parent's right, which is the scene's -z
    // The scale of 2 is divided out on the way back: four world units are two local ones.
    ExpectNear(child->localPosition(), {2, 0, 0});
    ExpectNear(parent->inverseTransformPoint(parent->transformPoint({1, 2, 3})), {1, 2, 3});
    EXPECT_EQ(child->root(), parent);
    EXPECT_EQ(child->path(), "P/C");
}

// The world pose read once is kept until something moves: every way of moving an object or one
// of its parents is seen by its grandchild's next reading.
TEST_F(ObjectTest, WorldPoseReadAgainAfterEveryMoveOfTheObjectOrAParent) {
    Object* top = buildOne(R"({"name": "T", "children": [{"name": "M",
        "children": [{"name": "G", "position": [0, 0, 1]}]}]})");
    Object* middle = top->findChild("M");
    Object* grandchild = top->findChild("M/G");
    struct Move {
        const char* name;
        void (*move)(Object& top, Object& middle);
        Vec3 position, forward; // of the grandchild afterwards
    };
    // The moves build on one another, so their order matters. The grandchild goes from x = 3 to 4
    // when the top turns its one unit of offset to the right, and to 5 when the middle's scale
    // doubles that offset. The scale stays on the middle through the later moves, which is why z
    // is 2 in the last three.
    const Move moves[] = {
        {"top moved",
         [](Object& t, Object&) {
             t.setPosition({3, 0, 0});
         },
         {3, 0, 1},
         kForward},
        {"top turned",
         [](Object& t, Object&) {
             t.setEulerAngles({0, 90, 0});
         },
         {4, 0, 0},
         kRight},
        {"middle scaled",
         [](Object&, Object& m) {
             m.setLocalScale({2, 2, 2});
         },
         {5, 0, 0},
         kRight},
        {"top written back by the physics",
         [](Object& t, Object&) {
             t.writeBackPose({0, 0, 0}, Quat(1, 0, 0, 0));
         },
         {0, 0, 2},
         kForward},
        {"middle moved to the scene's root in place",
         [](Object&, Object& m) { m.setParent(nullptr); },
         {0, 0, 2},
         kForward},
        {"middle moved under the top, not in place",
         [](Object& t, Object& m) {
             t.setPosition({0, 10, 0});
             m.setParent(&t, false);
         },
         {0, 10, 2},
         kForward},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        (void)grandchild->position(); // read, so that a kept pose could go stale
        (void)grandchild->rotation();
        m.move(*top, *middle);
        ExpectNear(grandchild->position(), m.position);
        ExpectNear(grandchild->forward(), m.forward);
    }
}

TEST_F(ObjectTest, EulerAnglesReadBackBetweenZeroAnd360) {
    Object* o = buildOne(R"({"name": "O"})");
    struct Case {
        Vec3 set, read;
    };
    // Angles are stored as a rotation, so equal turns read back alike: -90 as 270, 370 as 10. The
    // first case looks straight up, where bank folds into heading; its bank of 0 leaves the
    // heading readable.
    const Case cases[] = {
        {{-90, 370, 0}, {270, 10, 0}},
        {{0, -45, 0}, {0, 315, 0}},
        {{30, 200, -10}, {30, 200, 350}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        o->setEulerAngles(c.set);
        ExpectNear(o->eulerAngles(), c.read);
        // With no parent the local and world angles are the same, so one expected value serves
        // both.
        o->setLocalEulerAngles(c.set);
        ExpectNear(o->localEulerAngles(), c.read);
    }
}

TEST_F(ObjectTest, TranslateAndRotateInOwnOrSceneAxes) {
    Object* o = buildOne(R"({"name": "O", "rotation": [0, 90, 0]})");
    o->translate({0, 0, 2}); // along its own forward, which points right
    ExpectNear(o->position(), {2, 0, 0});
    o->translate({0, 0, 2}, Space::World);
    ExpectNear(o->position(), {2, 0, 2});
    o->rotate({90, 0, 0}); // pitch about its own right axis: the nose goes down
    ExpectNear(o->forward(), -kUp);
    o->setEulerAngles({0, 90, 0});
    o->rotate({0, 0, 90}, Space::World); // bank about the scene's forward axis
    // The nose pointed right, so a bank about the scene's forward swings it upwards. About the
    // object's own forward axis the same bank would have left the nose where it was.
    ExpectNear(o->forward(), AngleAxis(90.0f, kForward) * kRight);
    // The argument is a point in the world and not a direction, hence the object's own position is
    // added.
    o->lookAt(o->position() + Vec3(0, 0, -5));
    ExpectNear(o->forward(), -kForward);
}

TEST_F(ObjectTest, ReparentingKeepsTheWorldPoseAndRefusesCycles) {
    const std::vector<Object*> roots = build(R"({"objects": [
        {"name": "A", "position": [5, 0, 0], "rotation": [0, 90, 0]},
        {"name": "B", "position": [1, 2, 3], "children": [{"name": "B1"}]}]})");
    Object* a = roots[0];
    Object* b = roots[1];
    b->setParent(a);
    ExpectNear(b->position(), {1, 2, 3});
    EXPECT_EQ(scene().find("A/B/B1"), b->findChild("B1"));
    // B1 is by now a grandchild of A, so this would close a loop; the request is refused and A
    // stays a root.
    a->setParent(b->findChild("B1"));
    EXPECT_EQ(a->parent(), nullptr) << "an object cannot move under its own child";
    // With false the local values are kept and the world pose changes: what was B's place relative
    // to A becomes its place in the scene.
    b->setParent(nullptr, false);
    ExpectNear(b->position(), b->localPosition());
    EXPECT_EQ(scene().roots().size(), 2u);
}

TEST_F(ObjectTest, ActiveInHierarchyFollowsEveryParent) {
    Object* root =
        buildOne(R"({"name": "R", "children": [{"name": "M", "children": [{"name": "L"}]}]})");
    Object* mid = root->findChild("M");
    Object* leaf = root->findChild("M/L");
    root->setActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    // Switching the middle off while the root is off too shows that the flags are separate:
    // turning the root back on does not revive the leaf under an inactive middle.
    mid->setActive(false);
    root->setActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // The leaf's own flag was on throughout, so leaving the inactive middle is enough to make it
    // active.
    leaf->setParent(root);
    EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST_F(ObjectTest, NamedLayersAreKnownByName) {
    for (const char* name : {"Default", "Ignore Raycast", "Player"})
        EXPECT_EQ(LayerName(LayerFromName(name)), name);
    // An unknown name gives -1, which is no layer.
    EXPECT_EQ(LayerFromName("Nope"), -1);
    Object* o = buildOne(R"({"name": "H", "layer": "Player"})");
    EXPECT_EQ(o->layer(), layer::kPlayer);
}

TEST_F(ObjectTest, MessageReachesEveryAnsweringComponent) {
    Object* o = buildOne(R"({"name": "Truck", "components": [{"type": "CoreProbe", "label": "A"},
        {"type": "Spin"}, {"type": "CoreProbe", "label": "B"}]})");
    EXPECT_TRUE(o->sendMessage("SetDamage", 7));
    // Both probes are awake before either is enabled. The message then goes to them in the order
    // they are listed, passing over Spin, which has no answer to it.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"A:awake", "B:awake", "A:onEnable", "B:onEnable",
                                                 "A:SetDamage 7", "B:SetDamage 7"}));
}

// The argument is converted to what the answering operation takes, or the step is logged.
TEST_F(ObjectTest, MessageArgumentsAreConvertedOrTheMismatchIsLogged) {
    Object* o = buildOne(R"({"name": "Root", "children": [{"name": "Truck",
        "components": [{"type": "CoreProbe", "label": "A"}]}]})")
                    ->findChild("Truck");
    struct Case {
        const char* message;
        Value argument;
        // True as soon as a component knows the message, even if its argument could not be
        // converted and nothing was run.
        bool answered;
        const char* traced; // the probe's note, or nullptr
        const char* error;  // a fragment of the logged error, or nullptr
    };
    // An integer widens to a float (2 becomes 2.0), but 2.5 is not cut down to an integer. Ping
    // takes no argument and ignores the 3. Value{} is no argument at all, reported as "none".
    const Case cases[] = {
        {"SetDamage", 5, true, "SetDamage 5", nullptr},
        {"Scale", 2, true, "Scale 2.000000", nullptr},
        {"Scale", 0.5f, true, "Scale 0.500000", nullptr},
        {"Rename", std::string("x"), true, "Rename x", nullptr},
        {"Ping", 3, true, "Ping", nullptr},
        {"SetDamage", 2.5f, true, nullptr, "message 'SetDamage' to 'Root/Truck' needs an integer"},
        {"SetDamage", Value{}, true, nullptr, "needs an integer, got none"},
        {"Rename", true, true, nullptr, "needs a string"},
        {"Flip", true, false, nullptr, "message 'Flip' has no receiver on object 'Root/Truck'"},
        {"MissionClear", Value{}, false, nullptr,
         "message 'MissionClear' has no receiver on object 'Root/Truck'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The probe's awake and enable notes, and those of the case before, would otherwise be
        // part of the comparison below.
        Trace().clear();
        Log::Clear();
        EXPECT_EQ(o->sendMessage(c.message, c.argument), c.answered);
        EXPECT_EQ(TraceOf("A"),
                  c.traced ? std::vector<std::string>{c.traced} : std::vector<std::string>{});
        if (c.error)
            EXPECT_TRUE(Log::Contains(LogLevel::Error, c.error)) << Log::Lines().size();
        else
            EXPECT_TRUE(Log::Lines().empty());
    }
}

} // namespace
} // namespace ts::test
