// The scene: destruction at the end of the frame or after a delay, lookups by name, path and
// tag, components in children, and spawned copies of templates.

#include "CoreTestKit.h"

#include <algorithm>
#include <cmath>

namespace ts::test {
namespace {

using Moments = std::vector<std::string>;

class SceneTest : public CoreTest {};

TEST_F(SceneTest, DestroyedObjectStaysUntilTheEndOfTheFrame) {
    Object* o = buildOne(R"({"name": "A", "components": [{"type": "CoreProbe", "label": "A"}]})");
    const Ref<Object> ref(o);
    scene().destroy(o);
    EXPECT_EQ(scene().find("A"), o);
    EXPECT_FALSE(o->destroying());
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene().find("A"), nullptr);
    EXPECT_EQ(scene().objectCount(), 0u);
}

// Delays count game time; of several requests the earliest wins.
TEST_F(SceneTest, DelayedDestructionCountsGameTimeAndTheEarliestRequestWins) {
    struct Case {
        std::vector<float> delays;
        float timeScale;
        int frame; // the frame (of 0.1 s) at whose end the object is gone, 0: never in 40
    };
    // Delays fall between frame ends, so rounding of the clock cannot move them.
    const Case cases[] = {
        {{0.45f}, 1.0f, 5},       {{0.45f, 0.15f}, 1.0f, 2}, {{0.15f, 0.45f}, 1.0f, 2},
        {{0.45f, 0.0f}, 1.0f, 1}, {{0.42f}, 0.5f, 9},        {{0.3f}, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "first delay " << c.delays[0] << ", scale " << c.timeScale);
        engine->setTimeScale(1.0f);
        Object* o = buildOne(R"({"name": "Doomed"})");
        const Ref<Object> ref(o);
        engine->setTimeScale(c.timeScale);
        for (float d : c.delays)
            scene().destroy(o, d);
        int goneAt = 0;
        for (int f = 1; f <= 40 && ref; ++f) {
            frames(1, 0.1f);
            if (!ref)
                goneAt = f;
        }
        EXPECT_EQ(goneAt, c.frame);
        if (ref)
            scene().destroyImmediate(ref.get());
    }
}

// Destructions that come due in one frame run in the order they were first asked for, whatever
// their delays: an earlier onDestroy may spawn what a later one meets.
TEST_F(SceneTest, DestructionsDueInOneFrameRunInTheOrderAsked) {
    const char* labels[] = {"late", "soon", "lowered", "now"};
    std::vector<Object*> made;
    for (const char* label : labels)
        made.push_back(buildOne(std::string(R"({"name": ")") + label +
                                R"(", "components": [{"type": "CoreProbe", "label": ")" + label +
                                R"("}]})"));
    Trace().clear();
    scene().destroy(made[0], 0.19f);
    scene().destroy(made[1], 0.12f);
    scene().destroy(made[2], 0.5f);
    scene().destroy(made[2], 0.15f); // sooner now, but keeps its place in the order
    frames(1, 0.1f);
    scene().destroy(made[3], 0.05f);
    frames(1, 0.1f);
    std::vector<std::string> order;
    for (const std::string& line : Trace())
        if (line.ends_with(":onDestroy"))
            order.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(order, (std::vector<std::string>{"late", "soon", "lowered", "now"}));
    EXPECT_EQ(scene().objectCount(), 0u);
}

// Updates reach every live component once a frame, in the order they came, while crowds leave
// (a few at a time and most of the scene at once) and newcomers arrive.
TEST_F(SceneTest, UpdatesReachEverySurvivorInOrderAsCrowdsLeave) {
    std::vector<Ref<Object>> made;
    const auto add = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const std::string label = "P" + std::to_string(made.size());
            made.emplace_back(buildOne(R"({"name": ")" + label +
                                       R"(", "components": [{"type": "CoreProbe", "label": ")" +
                                       label + R"("}]})"));
        }
    };
    add(300);
    frames(1);
    const int rounds[][2] = {{7, 3}, {2, 10}, {3, 0}, {1, 5}, {5, 2}}; // destroy every k-th; add
    for (const auto& [every, arrivals] : rounds) {
        SCOPED_TRACE(testing::Message() << "destroying every " << every << "th");
        for (size_t i = 0; i < made.size(); i += every)
            if (made[i])
                scene().destroy(made[i].get());
        frames(1);
        add(arrivals);
        frames(1);
        Trace().clear();
        frames(1);
        std::vector<std::string> updated, expected;
        for (const std::string& line : Trace())
            if (line.ends_with(":update"))
                updated.push_back(line.substr(0, line.find(':')));
        for (const Ref<Object>& o : made)
            if (o)
                expected.push_back(o->name());
        EXPECT_EQ(updated, expected);
    }
}

TEST_F(SceneTest, DestroyingAParentDestroysItsChildren) {
    Object* root = buildOne(R"({"name": "Root", "children": [{"name": "Keep"},
        {"name": "Arm", "children": [{"name": "Hand",
            "components": [{"type": "CoreProbe", "label": "H"}]}]}]})");
    Object* arm = root->findChild("Arm");
    const Ref<Object> hand(root->findChild("Arm/Hand"));
    scene().destroy(arm);
    frames(1);
    EXPECT_FALSE(hand);
    EXPECT_EQ(root->children().size(), 1u);
    EXPECT_EQ(root->children()[0]->name(), "Keep");
    EXPECT_EQ(TraceOf("H").back(), "onDestroy");
    EXPECT_EQ(scene().objectCount(), 2u);
}

// Destroying at once from inside a hook: the victims run nothing more and nothing crashes.
TEST_F(SceneTest, DestroyImmediateIsSafeInsideHooks) {
    struct Case {
        const char* action; // moment of A that destroys
        bool self;          // A destroys its own object, else B's
    };
    const Case cases[] = {{"A:update", false},     {"A:update", true},     {"A:onGUI", true},
                          {"A:fixedUpdate", true}, {"A:onDestroy", false}, {"A:start", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Trace().clear();
        CoreProbe::Actions().clear();
        const std::vector<Object*> roots = build(R"({"objects": [
            {"name": "A", "components": [{"type": "CoreProbe", "label": "A"},
                                         {"type": "CoreProbe", "label": "A2"}]},
            {"name": "B", "components": [{"type": "CoreProbe", "label": "B"}]}]})");
        const Ref<Object> a(roots[0]), b(roots[1]);
        const bool self = c.self;
        CoreProbe::Actions()[c.action] = [self, b](CoreProbe& p) {
            p.scene().destroyImmediate(self ? &p.object() : b.get());
        };
        if (std::string(c.action) == "A:onDestroy")
            scene().destroy(a.get());
        frames(3, 0.03f);
        const Ref<Object> victim = self ? a : b;
        EXPECT_FALSE(victim);
        const Moments after = TraceOf(self ? "A2" : "B");
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.back(), "onDestroy");
        for (Object* o : scene().allObjects())
            scene().destroyImmediate(o);
        frames(1);
    }
}

TEST_F(SceneTest, LookupsByNameAndPathAndTag) {
    const std::vector<Object*> roots = build(R"({"objects": [
        {"name": "Player", "tag": "Player", "children": [{"name": "weapon", "children": [
            {"name": "Bullet", "tag": "Enemy"}, {"name": "Hidden", "active": false}]}]},
        {"name": "Dark", "active": false, "tag": "Enemy", "children": [{"name": "Inner"}]},
        {"name": "E1", "tag": "Enemy"}, {"name": "Bullet"}]})");
    struct Case {
        const char* query;
        const char* foundPath; // nullptr: not found
    };
    const Case finds[] = {
        {"Player", "Player"},
        {"Player/weapon/Bullet", "Player/weapon/Bullet"},
        {"Bullet", "Bullet"},                             // the active root before the nested one
        {"Player/weapon/Hidden", "Player/weapon/Hidden"}, // a path finds inactive objects
        {"Hidden", nullptr},                              // a name does not
        {"Dark/Inner", "Dark/Inner"},
        {"Inner", nullptr},
        {"Player/nothing", nullptr},
        {"weapon/Bullet", nullptr}, // a path starts at a root
        {"", nullptr},
    };
    for (const Case& c : finds) {
        SCOPED_TRACE(c.query);
        Object* o = scene().find(c.query);
        EXPECT_EQ(o ? o->path() : std::string("(none)"), c.foundPath ? c.foundPath : "(none)");
    }
    std::vector<std::string> enemies;
    for (Object* o : scene().findAllWithTag("Enemy"))
        enemies.push_back(o->path());
    EXPECT_EQ(enemies, (std::vector<std::string>{"Player/weapon/Bullet", "E1"}));
    EXPECT_EQ(scene().findWithTag("Player"), scene().find("Player"));
    EXPECT_EQ(scene().findWithTag("nobody"), nullptr);

    scene().find("E1")->setTag("Untagged");
    roots[1]->setActive(true); // "Dark": a name finds active objects only
    scene().destroy(scene().find("Player/weapon/Bullet"));
    frames(1);
    enemies.clear();
    for (Object* o : scene().findAllWithTag("Enemy"))
        enemies.push_back(o->path());
    EXPECT_EQ(enemies, (std::vector<std::string>{"Dark"}));
}

// Roots and tag lists keep their order while objects leave them, in the frame and after it.
TEST_F(SceneTest, RootsAndTagListsKeepTheirOrderAsObjectsLeave) {
    // Enough leavers ahead of the rest that both lists close their gaps at the first frame's
    // end, moving every later object to a new place.
    std::vector<Object*> leavers;
    for (int i = 0; i < 100; ++i) {
        leavers.push_back(scene().createObject("L" + std::to_string(i)));
        leavers.back()->setTag("Enemy");
    }
    std::vector<Object*> made;
    for (Object* o : leavers)
        scene().destroyImmediate(o);
    for (int i = 0; i < 6; ++i) {
        made.push_back(scene().createObject("R" + std::to_string(i)));
        made.back()->setTag("Enemy");
    }
    const auto names = [](const std::vector<Object*>& objects) {
        std::string out;
        for (const Object* o : objects)
            out += o->name() + " ";
        return out;
    };
    scene().destroyImmediate(made[1]);
    made[3]->setParent(made[5]);
    EXPECT_EQ(names(scene().roots()), "R0 R2 R4 R5 ");
    EXPECT_EQ(names(scene().findAllWithTag("Enemy")), "R0 R2 R3 R4 R5 ");
    frames(1);
    // After the lists closed their gaps, later removals still find their own places.
    scene().destroyImmediate(made[4]);
    made[0]->setTag("Untagged");
    made[0]->setTag("Enemy");
    made[3]->setParent(nullptr);
    EXPECT_EQ(names(scene().roots()), "R0 R2 R5 R3 ");
    EXPECT_EQ(names(scene().findAllWithTag("Enemy")), "R2 R3 R5 R0 ");
    EXPECT_EQ(scene().findWithTag("Enemy"), made[2]);
    frames(1);
    scene().destroyImmediate(made[5]);
    scene().destroyImmediate(made[0]);
    EXPECT_EQ(names(scene().roots()), "R2 R3 ");
    EXPECT_EQ(names(scene().findAllWithTag("Enemy")), "R2 R3 ");
    EXPECT_EQ(scene().find("R3"), made[3]);
}

TEST_F(SceneTest, ComponentsInChildrenSkipInactiveUnlessAsked) {
    Object* root = buildOne(R"({"name": "R", "children": [
        {"name": "Off", "active": false, "components": [{"type": "CoreProbe", "label": "off"}]},
        {"name": "On", "components": [{"type": "CoreProbe", "label": "on"},
                                      {"type": "CoreProbe", "label": "on2"}]}]})");
    auto labels = [](const std::vector<CoreProbe*>& probes) {
        std::vector<std::string> out;
        for (const CoreProbe* p : probes)
            out.push_back(p->label);
        return out;
    };
    EXPECT_EQ(labels(root->getComponentsInChildren<CoreProbe>()),
              (std::vector<std::string>{"on", "on2"}));
    EXPECT_EQ(labels(root->getComponentsInChildren<CoreProbe>(true)),
              (std::vector<std::string>{"off", "on", "on2"}));
    EXPECT_EQ(root->getComponentInChildren<CoreProbe>()->label, "on");
    EXPECT_EQ(root->getComponent<CoreProbe>(), nullptr);
    EXPECT_EQ(labels(scene().findComponents<CoreProbe>()), (std::vector<std::string>{"on", "on2"}));
    EXPECT_EQ(root->findChild("On")->getComponent("CoreProbe"),
              root->findChild("On")->getComponent<CoreProbe>());
}

TEST_F(SceneTest, SpawnedCopyIsNamedCloneWakesAtOnceAndStartsBeforeItsFirstFrame) {
    const Vec3 where(1, 2, 3);
    const Quat turn = FromEuler({0, 90, 0});
    Object* copy = scene().spawn(Template{"core_shell"}, where, turn);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "core_shell(Clone)");
    EXPECT_EQ(copy->tag(), "Bullet");
    EXPECT_EQ(TraceOf("shell"), (Moments{"awake", "onEnable"}));
    EXPECT_NEAR(glm::distance(copy->position(), where), 0.0f, kTight);
    // The tip sits one unit along the copy's forward axis, which now points right.
    EXPECT_NEAR(glm::distance(copy->findChild("tip")->position(), where + kRight), 0.0f, kTight);
    // A reference inside the template points into this copy.
    EXPECT_EQ(probe(copy)->target.get(), copy->findChild("tip"));
    Object* second = scene().spawn(Template{"core_shell"}, {}, Quat(1, 0, 0, 0));
    EXPECT_EQ(probe(second)->target.get(), second->findChild("tip"));
    frames(1, 0.01f);
    EXPECT_EQ(TraceOf("shell"), (Moments{"awake", "onEnable", "awake", "onEnable", "start", "start",
                                         "update", "update", "onGUI", "onGUI"}));
}

TEST_F(SceneTest, CopySpawnedDuringAFrameStartsBeforeItsFirstUpdate) {
    Object* a = buildOne(R"({"name": "A", "components": [{"type": "CoreProbe", "label": "A",
                                                         "spawnable": "core_shell"}]})");
    CoreProbe::Actions()["A:update"] = [](CoreProbe& p) {
        CoreProbe::Actions().erase("A:update");
        p.scene().spawn(p.spawnable, {}, Quat(1, 0, 0, 0));
    };
    frames(1, 0.005f);
    EXPECT_EQ(TraceOf("shell"), (Moments{"awake", "onEnable"}));
    frames(1, 0.005f);
    EXPECT_EQ(TraceOf("shell"), (Moments{"awake", "onEnable", "start", "update", "onGUI"}));
    EXPECT_NE(scene().find("core_shell(Clone)"), nullptr);
    EXPECT_EQ(a->children().size(), 0u);
}

TEST_F(SceneTest, SpawningAMissingTemplateLogsAndReturnsNothing) {
    EXPECT_EQ(scene().spawn(Template{"no_such_thing"}, {}, Quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no_such_thing"));
    EXPECT_EQ(scene().spawn(Template{}, {}, Quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(scene().objectCount(), 0u);
}

// A dying scene's hooks may destroy other roots at once or spawn: each object still dies once.
TEST_F(SceneTest, UnloadRunsEveryDestroyOnceAndRefusesSpawns) {
    build(R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "label": "A"}]},
                          {"name": "B", "components": [{"type": "CoreProbe", "label": "B"}]}]})");
    CoreProbe::Actions()["A:onDestroy"] = [](CoreProbe& p) {
        p.scene().destroyImmediate(p.scene().find("B"));
        EXPECT_EQ(p.scene().spawn(Template{"core_shell"}, {}, Quat(1, 0, 0, 0)), nullptr);
        EXPECT_EQ(p.engine().scene(), &p.scene()) << "the dying scene is still the engine's";
    };
    frames(1);
    ASSERT_EQ(engine->loadScene("empty"), "");
    EXPECT_EQ(TraceOf("A").back(), "onDestroy");
    const Moments b = TraceOf("B");
    EXPECT_EQ(std::count(b.begin(), b.end(), "onDestroy"), 1);
    EXPECT_TRUE(TraceOf("shell").empty());
}

} // namespace
} // namespace ts::test
