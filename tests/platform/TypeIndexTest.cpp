// The scene's type index: findComponents answers as a walk over every object in scene order
// would, after each kind of change to the hierarchy and the components.

#include "CaseName.h"
#include "CoreTestKit.h"

#include "physics/BoxShape.h"
#include "physics/Shape.h"
#include "physics/SphereShape.h"

namespace ts::test {
namespace {

// Checks that findComponents returns the same components in the same order as a plain walk of the
// hierarchy. Each parameterised case builds the same scene, lets a frame pass, applies one change,
// then compares Indexed with Walked before and after the next frame ends. No list is written out
// by hand: the walk is the reference, so a case only has to supply the change. A second test
// repeats the comparison on several hundred objects that leave and arrive in rounds. Both sides go
// through Describe, so a mismatch prints readable labels instead of pointers.
struct IndexCase {
    const char* name;
    std::function<void(Scene&)> change;
};

// Probes go by their label because one object may hold several: B has "b" and "b2", which its name
// alone could not tell apart. Other components become object and type, such as "A1:SphereShape".
std::string Describe(const Component* c) {
    if (auto p = dynamic_cast<const CoreProbe*>(c))
        return p->label;
    return c->object().name() + ":" + c->type().name;
}

// Every component of T in scene order, found by walking the hierarchy.
template <class T>
std::vector<std::string> Walked(const Scene& scene, bool includeInactive) {
    std::vector<std::string> out;
    for (const Object* o : scene.allObjects()) {
        // Tests the state inherited from the parents, not the object's own flag: C1 is left out
        // because C is inactive. On the unchanged scene the probes are a, a1, a11, b and b2;
        // includeInactive adds c and c1.
        if (!includeInactive && !o->activeInHierarchy())
            continue;
        // The cast also accepts derived types, so asking for Shape finds both SphereShape and
        // BoxShape. Components of one object keep the order in which the object holds them.
        for (const auto& c : o->components())
            if (dynamic_cast<const T*>(c.get()))
                out.push_back(Describe(c.get()));
    }
    return out;
}

template <class T>
std::vector<std::string> Indexed(const Scene& scene, bool includeInactive) {
    std::vector<std::string> out;
    // The order of the answer is kept as it comes. Sorting here would hide the very ordering
    // faults the tests look for.
    for (const T* c : scene.findComponents<T>(includeInactive))
        out.push_back(Describe(c));
    return out;
}

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.name;
}

// Any object by name, shown or not.
Object* Named(Scene& scene, const std::string& name) {
    // The first match in scene order wins if names repeat, and null means there is none. The name
    // is compared whole, so "A" does not match "A1".
    for (Object* o : scene.allObjects())
        if (o->name() == name)
            return o;
    return nullptr;
}

class TypeIndex : public CoreTest, public testing::WithParamInterface<IndexCase> {};

// Three roots; A holds a child with a shape and a grandchild, C is inactive.
constexpr const char* kScene = R"({"objects": [
    {"name": "A", "components": [{"type": "CoreProbe", "label": "a"}],
     "children": [{"name": "A1", "components": [{"type": "SphereShape"},
                                                {"type": "CoreProbe", "label": "a1"}],
                   "children": [{"name": "A11",
                                 "components": [{"type": "CoreProbe", "label": "a11"}]}]}]},
    {"name": "B", "components": [{"type": "BoxShape"}, {"type": "CoreProbe", "label": "b"},
                                 {"type": "CoreProbe", "label": "b2"}]},
    {"name": "C", "active": false, "components": [{"type": "CoreProbe", "label": "c"}],
     "children": [{"name": "C1", "components": [{"type": "CoreProbe", "label": "c1"}]}]}]})";

TEST_P(TypeIndex, AnswersAsAWalkInSceneOrder) {
    build(kScene);
    // A frame passes first, so the change meets a scene that is already running and not one that
    // has only just been built.
    frames(1);
    GetParam().change(scene());
    // Two passes matter for changes that finish late, such as destroy() at the frame's end: the
    // index and the walk must agree both while the object is on its way out and once it is gone.
    for (int pass = 0; pass < 2; ++pass) { // at once, and after the frame has ended
        SCOPED_TRACE(pass == 0 ? "before the frame ends" : "after the frame");
        EXPECT_EQ(Indexed<CoreProbe>(scene(), false), Walked<CoreProbe>(scene(), false));
        EXPECT_EQ(Indexed<CoreProbe>(scene(), true), Walked<CoreProbe>(scene(), true));
        // Shape is a base type here, so its answer has to merge two concrete types into one scene
        // order: the sphere on A1, then the box on B.
        EXPECT_EQ(Indexed<Shape>(scene(), true), Walked<Shape>(scene(), true));
        frames(1);
    }
}

// Give each probe a label of its own: Describe reports nothing else about it, so two probes with
// equal labels could swap places unnoticed.
CoreProbe* AddProbe(Object* o, const std::string& label) {
    auto* p = o->addComponent<CoreProbe>();
    p->label = label;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TypeIndex,
    testing::Values(
        IndexCase{"Unchanged", [](Scene&) {}},
        IndexCase{"ChildAddedUnderFirstRoot",
                  [](Scene& s) { AddProbe(s.createObject("A2", s.find("A")), "a2"); }},
        IndexCase{"ComponentAddedToFirstRoot", [](Scene& s) { AddProbe(s.find("A"), "a-late"); }},
        IndexCase{"NewRoot", [](Scene& s) { AddProbe(s.createObject("D"), "d"); }},
        IndexCase{"SubtreeMovedToALaterRoot",
                  [](Scene& s) { s.find("A/A1")->setParent(s.find("B")); }},
        IndexCase{"ChildMadeARoot", [](Scene& s) { s.find("A/A1")->setParent(nullptr); }},
        IndexCase{"RootMovedUnderAnEarlierOne",
                  [](Scene& s) { s.find("B")->setParent(s.find("A/A1/A11")); }},
        IndexCase{"MiddleRootDestroyedAtFrameEnd", [](Scene& s) { s.destroy(s.find("B")); }},
        IndexCase{"ChildDestroyedAtOnce", [](Scene& s) { s.destroyImmediate(s.find("A/A1")); }},
        IndexCase{"ComponentRemoved",
                  [](Scene& s) {
                      // B holds two probes and one box. Removing one probe must leave the other
                      // listed, while removing the box leaves the sphere on A1 as the only Shape.
                      Object* b = s.find("B");
                      b->removeComponent(b->getComponent<CoreProbe>());
                      b->removeComponent(b->getComponent<BoxShape>());
                  }},
        IndexCase{"ParentHidden", [](Scene& s) { s.find("A")->setActive(false); }},
        IndexCase{"InactiveRootShown", [](Scene& s) { Named(s, "C")->setActive(true); }},
        IndexCase{"CopySpawned",
                  [](Scene& s) {
                      // The quaternion takes w first, so this is the identity rotation.
                      s.spawn(Template{"core_shell"}, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
                  }},
        IndexCase{"ManyChangesAtOnce",
                  [](Scene& s) {
                      // The order of these steps matters, as each path relies on the moves before
                      // it: "A/E" exists only once E is under A, and "A/E/E1" must be used before
                      // E becomes a root again. At the end E is a root holding E1, which holds B.
                      AddProbe(s.createObject("E"), "e");
                      s.find("E")->setParent(s.find("A"));
                      AddProbe(s.createObject("E1", s.find("A/E")), "e1");
                      s.destroyImmediate(s.find("A/A1/A11"));
                      s.find("B")->setParent(s.find("A/E/E1"));
                      s.find("A/E")->setParent(nullptr);
                  }}),
    ts::test::CaseName());

// Crowds leaving a few at a time and most at once, with newcomers and a reparenting that
// re-sorts the lists: the index keeps answering as the walk, before and after each frame ends.
TEST_F(CoreTest, TypeIndexAnswersAsAWalkAsCrowdsLeave) {
    build(kScene);
    // Slots of destroyed objects stay in the list and test false from then on. As the list never
    // shrinks, its size gives each newcomer a name not used before.
    std::vector<Ref<Object>> made;
    const auto add = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Object* o = scene().createObject("P" + std::to_string(made.size()));
            AddProbe(o, o->name());
            o->addComponent<SphereShape>();
            made.emplace_back(o);
        }
    };
    add(300);
    frames(1);
    // Destroy every k-th; add newcomers; move one object under another.
    const struct {
        // The step counts slots, including emptied ones, so fewer objects than slots / every may
        // go. With every = 1 all survivors leave, and only the 5 newcomers, P313 to P317, remain.
        // The last round then destroys just P315 and adds two.
        int every, arrivals;
        bool reparent;
    } rounds[] = {{7, 3, false}, {2, 10, false}, {3, 0, true}, {1, 5, false}, {5, 2, true}};
    for (const auto& [every, arrivals, reparent] : rounds) {
        SCOPED_TRACE(testing::Message() << "destroying every " << every << "th");
        for (size_t i = 0; i < made.size(); i += every)
            if (made[i])
                scene().destroyImmediate(made[i].get());
        // Newcomers arrive before the move, so in the last round the object that moves under A is
        // the newest one, P319. In the third round nobody arrives and P312 has just been
        // destroyed, so P311 moves.
        add(arrivals);
        if (reparent) // the last survivor moves under the first root
            for (auto o = made.rbegin(); o != made.rend(); ++o)
                if (*o) {
                    (*o)->setParent(Named(scene(), "A"));
                    break;
                }
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(Indexed<CoreProbe>(scene(), false), Walked<CoreProbe>(scene(), false));
            EXPECT_EQ(Indexed<Shape>(scene(), true), Walked<Shape>(scene(), true));
            frames(1);
        }
    }
}

} // namespace
} // namespace ts::test
