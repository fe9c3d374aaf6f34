// Scene and template files: what they build, and the error each kind of bad input gets.

#include "CoreTestKit.h"

namespace ts::test {
namespace {

// Runs JSON text through the scene builder and checks what comes out: an error string for bad
// input, live objects for good input. Tests of good scenes first require an empty error from load,
// then look the objects up by path and compare their fields. Tests of bad scenes search the error
// for fragments and check that the scene holds no objects. The template and scene names in the
// documents refer to asset files, so these tests depend on the contents of those files too.
class SceneFileTest : public CoreTest {
protected:
    // Returns the builder's error, where an empty string means success. The roots are not handed
    // back, so a test finds its objects afterwards through scene().find.
    std::string load(const std::string& jsonText) {
        std::vector<Object*> roots;
        // Parsing happens before the builder is involved, so the text passed in must be valid
        // JSON. Broken syntax is tested through files that the engine reads itself: the
        // core_broken template and the bad_json scene.
        const Json doc = Json::parse(jsonText);
        std::string error = SceneBuilder(*engine, scene()).buildSceneJson(doc, "scene.json", roots);
        // Activation waits until the whole document is built, so hooks run when references between
        // objects are already filled in. The loop does not look at error: after a failed build,
        // roots must hold no pointer to an object that was removed.
        for (Object* r : roots)
            scene().activateNewObject(r);
        return error;
    }
};

// Every error names the file, the JSON location and what was expected; nothing is added.
TEST_F(SceneFileTest, BadInputGetsAnErrorNamingFileLocationAndExpectation) {
    // One bad document and two fragments its error must contain. They are matched separately, so
    // the wording between and around them may change without breaking a row.
    struct Case {
        const char* doc;
        const char* where; // "file: location"
        const char* what;
    };
    // Locations count from zero: in the route row, "/route/1" is the 3 after "A". A fault inside a
    // template is reported against the template's own file, while a missing template is reported
    // where the scene asks for it. Number rows sit past different limits: 3000000000 exceeds a
    // 32-bit int, 1e39 exceeds a float, and a scale of 1e38 fits a float but breaks the tighter
    // limit of 100000.
    const Case cases[] = {
        {R"([])", "scene.json: /", "expected an object with \"objects\""},
        {R"({"objects": [], "lights": 1})", "scene.json: /lights", "unknown key"},
        {R"({"objects": {}})", "scene.json: /objects", "expected an array of objects"},
        {R"({"objects": [{"tag": "x"}]})", "scene.json: /objects/0/name",
         "expected the object's name"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "scene.json: /objects/0/colour",
         "unknown key of an object"},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "scene.json: /objects/0/position",
         "expected an array of 3 numbers"},
        {R"({"objects": [{"name": "A", "active": 1}]})", "scene.json: /objects/0/active",
         "expected true or false"},
        {R"({"objects": [{"name": "A", "layer": "Nope"}]})", "scene.json: /objects/0/layer",
         "unknown layer 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scene.json: /objects/0/components/0/type", "unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"amount": 1}]}]})",
         "scene.json: /objects/0/components/0", "expected a component with a \"type\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "colour": 1}]}]})",
         "scene.json: /objects/0/components/0/colour", "unknown field 'colour' of CoreProbe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "amount": "x"}]}]})",
         "scene.json: /objects/0/components/0/amount", "expected a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "amount": 1.5}]}]})",
         "scene.json: /objects/0/components/0/amount", "expected a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "amount": 3000000000}]}]})",
         "scene.json: /objects/0/components/0/amount", "from -2147483648 to 2147483647"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "speed": "fast"}]}]})",
         "scene.json: /objects/0/components/0/speed", "expected a number"},
        // Values a float or an enumeration cannot hold are refused, not narrowed.
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "speed": 1e39}]}]})",
         "scene.json: /objects/0/components/0/speed", "expected a number a float holds"},
        {R"({"objects": [{"name": "A", "position": [1e308, 0, 0]}]})",
         "scene.json: /objects/0/position", "expected an array of 3 numbers"},
        {R"({"objects": [{"name": "A", "position": [0, 2e6, 0]}]})",
         "scene.json: /objects/0/position", "each from -1000000.0 to 1000000.0"},
        {R"({"objects": [{"name": "A", "scale": [1e38, 1, 1]}]})", "scene.json: /objects/0/scale",
         "each from -100000.0 to 100000.0"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Image", "fillMethod": -7}]}]})",
         "scene.json: /objects/0/components/0/fillMethod", "expected a whole number from 0 to 2"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Image", "fillOrigin": 2147483647}]}]})",
         "scene.json: /objects/0/components/0/fillOrigin", "expected a whole number from 0 to 1"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "enabled": "yes"}]}]})",
         "scene.json: /objects/0/components/0/enabled", "expected true or false"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "route": ["A", 3]}]}]})",
         "scene.json: /objects/0/components/0/route/1", "expected an object path or null"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "target": "Nowhere"}]}]})",
         "scene.json: /objects/0/components/0/target", "no object at path 'Nowhere'"},
        {R"({"objects": [{"name": "Plain"},
                         {"name": "A", "components": [{"type": "CoreProbe", "partner": "Plain"}]}]})",
         "scene.json: /objects/1/components/0/partner", "has no component of the expected type"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B",
                "components": [{"type": "CoreProbe", "target": "A/C"}]}]}]})",
         "scene.json: /objects/0/children/0/components/0/target", "no object at path 'A/C'"},
        {R"({"objects": [{"template": "ghost"}]})", "scene.json: /objects/0/template",
         "no template 'ghost'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "spawnable": "ghost"}]}]})",
         "scene.json: /objects/0/components/0/spawnable", "template 'ghost' cannot be used"},
        {R"({"objects": [{"template": "core_broken"}]})", "core_broken.json", "not valid JSON"},
        {R"({"objects": [{"template": "core_bad_field"}]})",
         "assets/templates/core_bad_field.json: /components/0/bogus", "unknown field 'bogus'"},
        {R"({"objects": [{"template": "core_cycle"}]})", "core_cycle.json",
         "template 'core_cycle' places itself"},
        {R"({"objects": [{"template": "../templates/core_shell"}]})",
         "scene.json: /objects/0/template", "is not a plain name"},
        {R"({"objects": [{"template": "core_shell", "overrides": [{"path": "nope"}]}]})",
         "scene.json: /objects/0/overrides/0/path", "no object 'nope' in template 'core_shell'"},
        {R"({"objects": [{"template": "core_shell", "size": 2}]})", "scene.json: /objects/0/size",
         "unknown key of a placed template"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe",
                "action": {"object": "A", "component": "CoreProbe", "operation": "Explode"}}]}]})",
         "scene.json: /objects/0/components/0/action", "CoreProbe has no operation 'Explode'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe",
                "action": {"object": "A", "component": "CoreProbe", "operation": "Flip", "argument": "x"}}]}]})",
         "scene.json: /objects/0/components/0/action", "CoreProbe.Flip needs a boolean"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe",
                "action": {"object": "B", "component": "CoreProbe", "operation": "Flip", "argument": true}}]}]})",
         "scene.json: /objects/0/components/0/action", "no object at path 'B'"},
        // Too deep or too many: refused before the builder's recursion or memory runs out.
        {R"({"objects": [{"template": "core_deep"}]})",
         "core_deep.json: /children/0/children/0/children/0", "nested deeper than 100 levels"},
        {R"({"objects": [{"template": "core_fan_a"}]})", "scene.json: /objects/0/template",
         "more than 50000 objects in one load"},
    };
    for (const Case& c : cases) {
        // The checks below are shared by the whole table, so a failure needs the document printed
        // to show which row it belongs to.
        SCOPED_TRACE(c.doc);
        const std::string error = load(c.doc);
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        // A failed load must take back everything, including valid objects listed ahead of the
        // faulty one, such as "Plain" in the partner row. The scene is shared by the rows, so a
        // leftover would also fail the rows after it.
        EXPECT_EQ(scene().objectCount(), 0u);
    }
    // A name from the file goes into the message cut short, whatever its length.
    for (const char* key : {"type", "template"}) {
        const std::string name(1000000, 'Q');
        // The key is wrapped in a std::string because comparing two char pointers would compare
        // addresses, not text. Each raw string stops just after an opening quote, so the long name
        // lands inside the JSON string, and the tail closes that quote and the open brackets.
        const std::string error =
            key == std::string("type")
                ? load(R"({"objects": [{"name": "A", "components": [{"type": ")" + name + "\"}]}]}")
                : load(R"({"objects": [{"template": ")" + name + "\"}]}");
        EXPECT_NE(error.find("'QQQQ"), std::string::npos) << error.substr(0, 300);
        // The count is the full length of the name, not the length of the part shown, so the
        // reader can tell how much was cut.
        EXPECT_NE(error.find("... (1000000 bytes)"), std::string::npos) << error.substr(0, 300);
        // The bound covers the whole message, location included. It would fail if the million-byte
        // name were copied in anywhere, even beside a shortened one.
        EXPECT_LT(error.size(), 600u) << key;
    }
    // Nesting far beyond what the builder's recursion or the JSON copy could follow.
    const auto nested = [](int depth, const std::string& open, const std::string& close) {
        // Writes all the openings and then all the closings, so nested(2, "[", "]") gives "[[]]".
        // The innermost level is left empty.
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += open;
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    // Two separate ways to nest: 20000 objects, one inside the other's children, and 100000 arrays
    // as the value of one component field. Both must meet the same limit of 100 levels.
    for (const std::string& doc :
         {R"({"objects": [)" + nested(20000, R"({"name": "A", "children": [)", "]}") + "]}",
          R"({"objects": [{"name": "A", "components": [{"type": "CoreProbe", "label": )" +
              nested(100000, "[", "]") + "}]}]}"}) {
        const std::string error = load(doc);
        EXPECT_NE(error.find("scene.json: /objects/0/"), std::string::npos) << error.substr(0, 300);
        EXPECT_NE(error.find("nested deeper than 100 levels"), std::string::npos)
            << error.substr(0, 300);
        EXPECT_EQ(scene().objectCount(), 0u);
    }
    // The trace is not cleared anywhere in this test, so this one check covers every document
    // loaded above.
    EXPECT_TRUE(Trace().empty()) << "nothing of a bad file wakes";
}

TEST_F(SceneFileTest, SceneNamesMustStayInsideTheScenesFolder) {
    struct Case {
        const char* name;
        const char* error;
    };
    // The first two names are well formed and fail later, at the missing file and at its contents.
    // The rest are refused for their form: "../scenes/empty" leads back into the scenes folder and
    // is still rejected.
    const Case cases[] = {
        {"missing", "assets/scenes/missing.json: no such scene file"},
        {"bad_json", "bad_json.json: not valid JSON"},
        {"../scenes/empty", "is not a plain scene name"},
        {"sub/empty", "is not a plain scene name"},
        {"..", "is not a plain scene name"},
        {"", "is not a plain scene name"},
    };
    for (const Case& c : cases) {
        const std::string error = engine->loadScene(c.name);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    // A space does not make a name unplain; the empty string returned here means the scene loaded.
    EXPECT_EQ(engine->loadScene("with space"), "");
}

TEST_F(SceneFileTest, ObjectPropertiesAndComponentFieldsAreRead) {
    ASSERT_EQ(load(R"({"objects": [{"name": "A", "tag": "Enemy", "layer": "Player", "active": true,
        "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [{"type": "CoreProbe", "label": "A", "amount": 4, "speed": 2,
                        "flag": true, "enabled": false, "route": ["A/K", null],
                        "target": "A/K", "spawnable": "core_shell",
                        "action": {"object": "A", "component": "CoreProbe", "operation": "Flip",
                                   "argument": true}}],
        "children": [{"name": "K", "active": false}]}]})"),
              "");
    Object* a = scene().find("A");
    CoreProbe* p = a->getComponent<CoreProbe>();
    EXPECT_EQ(a->tag(), "Enemy");
    // Vec3(2) sets all three parts to 2, matching the [2, 2, 2] in the document.
    EXPECT_EQ(a->localScale(), Vec3(2));
    EXPECT_NEAR(a->eulerAngles().y, 90.0f, kClose);
    EXPECT_EQ(p->amount, 4);
    EXPECT_EQ(p->speed, 2.0f);
    EXPECT_TRUE(p->flag);
    EXPECT_FALSE(p->enabled());
    // The null in route keeps its place as an empty reference, so the list has two entries, not
    // one. The size is asserted first because the next lines index into it.
    ASSERT_EQ(p->route.size(), 2u);
    EXPECT_EQ(p->route[0].get(), a->findChild("K"));
    EXPECT_FALSE(p->route[1]);
    EXPECT_EQ(p->target.get(), a->findChild("K")) << "a reference reaches an inactive object";
    EXPECT_EQ(p->spawnable.name, "core_shell");
    // The action points back at the probe that holds it. That probe was loaded with enabled false,
    // and the operation still runs.
    p->action.invoke();
    EXPECT_EQ(TraceOf("A").back(), "Flip on");
}

// A placed template's keys override the copy; a later value of a reference field replaces the
// template's, whose path is then never looked up.
TEST_F(SceneFileTest, PlacedTemplateTakesOverridesAndReplacesReferenceFields) {
    // The override renames child "a" to "z", and the new route already uses "z", so overrides must
    // be applied before paths are looked up. These paths start below the placed root, without its
    // name.
    ASSERT_EQ(load(R"({"objects": [{"template": "core_route", "name": "Path", "position": [0, 0, 5],
        "components": [{"type": "CoreProbe", "route": ["z", "b", "c"], "target": "c"},
                       {"type": "Spin"}],
        "overrides": [{"path": "a", "name": "z", "position": [1, 0, 0]}]}]})"),
              "");
    Object* path = scene().find("Path");
    ASSERT_NE(path, nullptr);
    CoreProbe* p = path->getComponent<CoreProbe>();
    EXPECT_EQ(p->label, "route") << "fields the placement leaves alone keep the template's values";
    ASSERT_EQ(p->route.size(), 3u);
    EXPECT_EQ(p->route[0].get(), path->findChild("z"));
    EXPECT_EQ(p->route[2].get(), path->findChild("c"));
    EXPECT_EQ(p->target.get(), path->findChild("c"));
    // The placement's CoreProbe entry changes the template's probe instead of adding a second one,
    // which leaves that probe and Spin.
    EXPECT_EQ(path->components().size(), 2u);
    // The override's position is local to the parent: (0, 0, 5) for the root plus (1, 0, 0) for
    // the child gives (1, 0, 5).
    EXPECT_NEAR(glm::distance(path->findChild("z")->position(), Vec3(1, 0, 5)), 0.0f, kTight);
    EXPECT_EQ(scene().find("Path(Clone)"), nullptr) << "a placed template keeps its own name";
}

// The template's own paths start with its root's name ("route/a"); copies placed under other
// names each find their own child through them.
TEST_F(SceneFileTest, RenamedCopiesOfATemplateKeepTheirOwnReferences) {
    ASSERT_EQ(load(R"({"objects": [{"name": "Group", "children": [
        {"template": "core_route", "name": "Jet 1"}, {"template": "core_route", "name": "Jet 2"}]}]})"),
              "");
    for (const char* name : {"Group/Jet 1", "Group/Jet 2"}) {
        Object* copy = scene().find(name);
        ASSERT_NE(copy, nullptr) << name;
        // Both copies have a child called "a", so the pointers are compared, not the names. A
        // lookup that stopped at the first match would give "Jet 2" the child of "Jet 1".
        EXPECT_EQ(copy->getComponent<CoreProbe>()->target.get(), copy->findChild("a")) << name;
    }
}

TEST_F(SceneFileTest, BindingCallsItsOperationAndSkipsAGoneTarget) {
    // Button comes before the Canvas it refers to, so the binding can be resolved only once later
    // objects exist.
    ASSERT_EQ(load(R"({"objects": [
        {"name": "Button", "components": [{"type": "CoreProbe", "label": "btn",
            "action": {"object": "Canvas", "component": "CoreProbe", "operation": "SetDamage",
                       "argument": 3}}]},
        {"name": "Canvas", "components": [{"type": "CoreProbe", "label": "canvas"}]}]})"),
              "");
    // A reference into Button's component, not a copy. It stays valid below because Canvas is the
    // object destroyed.
    const Binding& b = scene().find("Button")->getComponent<CoreProbe>()->action;
    b.invoke();
    EXPECT_EQ(TraceOf("canvas").back(), "SetDamage 3");
    // Writing the binding must give back the four keys it was read from. Both sides are compared
    // as JSON values, so spacing in the text plays no part.
    EXPECT_EQ(FieldCodec<Binding>::write(b),
              Json::parse(R"({"object": "Canvas", "component": "CoreProbe",
                              "operation": "SetDamage", "argument": 3})"));
    scene().destroyImmediate(scene().find("Canvas"));
    // The same binding is called again after its target was destroyed at once, with no frame in
    // between. It must log a warning and return, not follow the old pointer.
    b.invoke();
    EXPECT_TRUE(
        Log::Contains(LogLevel::Warning, "CoreProbe.SetDamage skipped: its object is gone"));
}

} // namespace
} // namespace ts::test
