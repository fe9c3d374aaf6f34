// References to objects and components read as empty once their target is destroyed.

#include "CoreTestKit.h"

namespace ts::test {
namespace {

class RefTest : public CoreTest {};

TEST_F(RefTest, ReferencesGoEmptyWhenTheTargetIsDestroyed) {
    struct Case {
        const char* destroyed; // path of the object destroyed
        bool objectGone, componentGone;
    };
    // Destroying the parent takes the child and its component with it, while destroying an
    // unrelated root leaves both references valid.
    const Case cases[] = {{"R/C", true, true}, {"R", true, true}, {"Other", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destroyed);
        const std::vector<Object*> roots = build(R"({"objects": [{"name": "R", "children": [
            {"name": "C", "components": [{"type": "CoreProbe"}]}]}, {"name": "Other"}]})");
        Object* child = roots[0]->findChild("C");
        // The three references cover the object, its component by its own type, and the same
        // component through a base-class reference made from the second.
        const Ref<Object> object(child);
        const Ref<CoreProbe> component(probe(child));
        const Ref<Component> base(component);
        // `destroy` only marks the object; it goes away when the frame run below ends.
        scene().destroy(scene().find(c.destroyed));
        EXPECT_TRUE(object) << "still there until the end of the frame";
        frames(1);
        EXPECT_EQ(!object, c.objectGone);
        EXPECT_EQ(!component, c.componentGone);
        EXPECT_EQ(!base, c.componentGone);
        EXPECT_EQ(object.get() == nullptr, c.objectGone);
        for (Object* o : scene().allObjects())
            scene().destroyImmediate(o);
    }
}

TEST_F(RefTest, ReferenceFieldIsDumpedAsAPathThenNull) {
    Object* o = buildOne(R"({"name": "R", "components": [{"type": "CoreProbe",
        "target": "R/T", "partner": "R"}], "children": [{"name": "T"}]})");
    const FieldInfo* target = probe(o)->type().field("target");
    const FieldInfo* partner = probe(o)->type().field("partner");
    // A reference is dumped as the scene path of what it points at, so the child gives its
    // parent's name as well.
    EXPECT_EQ(target->write(*probe(o)), Json("R/T"));
    EXPECT_EQ(partner->write(*probe(o)), Json("R"));
    // This takes effect without a frame. Nothing assigns the field; it reads as empty because its
    // target is gone.
    scene().destroyImmediate(o->findChild("T"));
    EXPECT_EQ(target->write(*probe(o)), Json(nullptr));
    EXPECT_FALSE(probe(o)->target);
}

TEST_F(RefTest, EmptyAndResetReferencesCompareAsNull) {
    Ref<Object> none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
    Object* o = buildOne(R"({"name": "R"})");
    Ref<Object> some(o);
    EXPECT_TRUE(some == o);
    // The object is still alive here, so the reference is empty by the reset alone.
    some.reset();
    EXPECT_FALSE(some);
}

} // namespace
} // namespace ts::test
