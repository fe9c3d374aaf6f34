// What a component registers besides its fields: operations written as small callables, and
// run-time state that the dump shows but no scene file may set.
#include "CoreTestKit.h"

#include "engine/Binding.h"
#include "engine/StateDump.h"

namespace ts::test {
namespace {

// Covers two things a component type can register apart from plain fields: an operation that is
// called by name, and a value that can be read from outside but not loaded. The tests use
// CoreProbe, whose trace and counter show what really happened on the component.
class TypeRegistryTest : public CoreTest {};

TEST_F(TypeRegistryTest, CallableOperationRunsOnItsComponent) {
    Object* o = buildOne(R"({"name": "A", "components": [{"type": "CoreProbe", "label": "A"}]})");
    // Building the object may already have left entries in the trace, and the comparison below is
    // exact, so it has to start empty.
    Trace().clear();
    ASSERT_EQ(InvokeOperation(*o, "CoreProbe", "PingTwice", {}), "");
    EXPECT_EQ(TraceOf("A"), (std::vector<std::string>{"Ping", "Ping"}));
}

TEST_F(TypeRegistryTest, RunTimeStateIsDumpedButRefusedInSceneFiles) {
    Object* o = buildOne(R"({"name": "A", "components": [{"type": "CoreProbe", "label": "A"}]})");
    frames(2);
    // Read with no frame between here and the dump, so both must show the same count.
    const int moments = probe(o)->moments;
    EXPECT_GT(moments, 0);
    const Json dump = DumpState(*engine);
    // Points into the dump and stays null if no object has the path "A"; the ASSERT below stops
    // the test before it is dereferenced.
    const Json* dumped = nullptr;
    for (const Json& object : dump["objects"])
        if (object["path"] == "A")
            dumped = &object["components"][0];
    ASSERT_NE(dumped, nullptr);
    EXPECT_EQ((*dumped)["moments"], moments);

    std::vector<Object*> roots;
    const std::string error =
        SceneBuilder(*engine, scene())
            .buildSceneJson(Json::parse(R"({"objects": [{"name": "B", "components": [
                                {"type": "CoreProbe", "moments": 3}]}]})"),
                            "scene.json", roots);
    // The whole text is compared: the file name passed in, the JSON path down to the offending
    // field, then the reason.
    EXPECT_EQ(error, "scene.json: /objects/0/components/0/moments: 'moments' of CoreProbe is "
                     "run-time state, shown in the dump but not set by files");
    // A refused file must not leave its object behind in the scene.
    EXPECT_EQ(scene().find("B"), nullptr);
}

} // namespace
} // namespace ts::test
