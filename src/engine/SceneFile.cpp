/*
 * Builds object trees from scene and template JSON and reports a failure as file, location and
 * cause. buildObject creates objects and reads their fields, resolve then looks up the references
 * that fields deferred, and finish marks the tree as built so that it can be activated. One
 * LoadContext travels through the nested reads with the current file, location and instance root,
 * so code that moves it must put it back. When a step fails, the objects built so far are
 * discarded. Templates are parsed once, checked by a trial build in a scratch scene and then
 * served from the cache.
 */
#include "engine/SceneFile.h"

#include "engine/Assets.h"
#include "engine/Binding.h"
#include "engine/Engine.h"
#include "engine/JsonLimits.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace ts {

namespace {

// Bounds templateChain_, the templates being placed inside one another, not the nesting of
// objects: with 16 names on the chain, placing one more is an error.
constexpr int kMaxTemplateDepth = 16;
// Far above the busiest mission, low enough that a runaway fan-out of templates placing
// templates ends in an error instead of exhausting memory.
constexpr int kMaxObjectsPerLoad = 50000;

// An empty location stands for the document itself and is shown as "/". An error in the fourth
// object of a scene reads "assets/scenes/<name>.json: /objects/3: ...".
std::string Where(const LoadContext& ctx, const std::string& what) {
    return ctx.file + ": " + (ctx.location.empty() ? std::string("/") : ctx.location) + ": " + what;
}

// Where, for the value under `key` of the value being read.
std::string WhereAt(const LoadContext& ctx, const std::string& key, const std::string& what) {
    return ctx.file + ": " + ctx.location + "/" + key + ": " + what;
}

// An error for the first key of `j` outside `keys`, naming what `j` is; empty when all are known.
std::string CheckKeys(const Json& j, const std::set<std::string>& keys, const std::string& what,
                      const LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!keys.count(it.key()))
            return WhereAt(ctx, it.key(), "unknown key of " + what);
    return {};
}

// Restores a context's location (and file) when a nested read ends.
struct LocationScope {
    // A reference, so the destructor writes into the same context; the scope must be made before
    // the context is changed.
    LoadContext& ctx;
    std::string file;
    std::string location;
    Object* root;
    std::string rootName;
    explicit LocationScope(LoadContext& c)
        : ctx(c), file(c.file), location(c.location), root(c.instanceRoot),
          rootName(c.instanceName) {}
    ~LocationScope() {
        ctx.file = file;
        ctx.location = location;
        ctx.instanceRoot = root;
        ctx.instanceName = rootName;
    }
};

// Accepts inactive objects, unlike a bare name in Scene::find, because a file may refer to them
// and a tree being loaded is not activated yet. A path has to start at a root; a bare name falls
// back to the whole scene when no root matches.
Object* FindIncludingInactive(const Scene& scene, const std::string& path) {
    const size_t slash = path.find('/');
    // Without a slash the length is npos, so `first` is the whole path.
    const std::string first = path.substr(0, slash);
    for (Object* r : scene.roots()) {
        if (r->name() != first || r->destroying())
            continue;
        if (slash == std::string::npos)
            return r;
        if (Object* o = r->findChild(path.substr(slash + 1)))
            return o;
    }
    if (slash == std::string::npos)
        for (Object* o : scene.allObjects())
            if (o->name() == path && !o->destroying())
                return o;
    return nullptr;
}

} // namespace

// --- references and assets in fields ---

Object* LoadContext::findObject(const std::string& path) const {
    if (path.empty())
        return nullptr;
    if (instanceRoot) {
        // A placement can rename the root, so both its present name and the one in the template
        // are accepted. For a template root "Tank" placed as "Boss", the paths "Boss/gun",
        // "Tank/gun" and "gun" can all reach the gun of this copy.
        for (const std::string& name : {instanceRoot->name(), instanceName}) {
            if (name.empty())
                continue;
            if (path == "." || path == name)
                return instanceRoot;
            // The slash is part of the comparison, so "Tank" does not match the path "Tanker/gun".
            const std::string own = name + "/";
            if (path.rfind(own, 0) == 0)
                if (Object* o = instanceRoot->findChild(path.substr(own.size())))
                    return o;
        }
        if (Object* o = instanceRoot->findChild(path))
            return o;
    }
    // Reached when the copy itself has no match, so a path inside the copy wins over an equal one
    // elsewhere in the scene.
    return scene ? FindIncludingInactive(*scene, path) : nullptr;
}

std::string ObjectPathOf(const Object* object) {
    return object ? object->path() : std::string();
}

Component* FindComponentOn(Object* o, bool (*matches)(const Component&)) {
    if (!o)
        return nullptr;
    for (const auto& c : o->components())
        if (matches(*c))
            return c.get();
    return nullptr;
}

Object* ObjectOfComponent(const Component* component) {
    return component ? &component->object() : nullptr;
}

std::string FieldCodec<Ref<Object>>::read(const Json& j, Ref<Object>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return {};
    }
    if (!j.is_string())
        return "expected an object path or null";
    const std::string path = j.get<std::string>();
    // Looked up later because the path may name an object further down the file. The lambda keeps
    // references to the field and to the context, so both must stay where they are until resolve
    // has run; the path is copied.
    ctx.defer([&v, path, &ctx]() -> std::string {
        Object* o = ctx.findObject(path);
        if (!o)
            return "no object at path '" + path + "'";
        v = Ref<Object>(o);
        return {};
    });
    return {};
}

Json FieldCodec<Ref<Object>>::write(const Ref<Object>& v) {
    // An empty reference, including one whose target was destroyed, is written as null, which read
    // accepts again.
    if (!v)
        return nullptr;
    return v->path();
}

// --- files ---

std::string ReadJsonFile(const std::string& path, Json& out) {
    // As with the other readers here, an empty string means success. On a parse or depth error
    // `out` is set to null, so no refused document is left in it.
    std::ifstream in(path);
    if (!in)
        return path + ": cannot open the file";
    std::stringstream text;
    text << in.rdbuf();
    try {
        out = Json::parse(text.str());
    } catch (const Json::exception& e) {
        // A syntax error, or a number no double holds (1e999).
        out = nullptr;
        return path + ": not valid JSON (" + e.what() + ")";
    }
    if (const std::string deep = FindTooDeep(out); !deep.empty()) {
        out = nullptr;
        return path + ": " + deep + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
               " levels";
    }
    return {};
}

bool TemplateLibrary::exists(const std::string& name) const {
    return Engine::IsValidSceneName(name) && engine_.assets().exists("templates/" + name + ".json");
}

const Json* TemplateLibrary::get(const std::string& name, std::string& error) {
    // The document is held through a unique_ptr, so the returned pointer stays valid when the
    // cache grows, for as long as the entry remains.
    if (auto it = cache_.find(name); it != cache_.end())
        return it->second.get();
    if (!Engine::IsValidSceneName(name)) {
        error = "template name '" + Log::Cut(name) + "' is not a plain name";
        return nullptr;
    }
    const std::string path = engine_.assets().resolve("templates/" + name + ".json");
    if (path.empty()) {
        error =
            "no template '" + Log::Cut(name) + "' (assets/templates/" + Log::Cut(name) + ".json)";
        return nullptr;
    }
    auto doc = std::make_unique<Json>();
    error = ReadJsonFile(path, *doc);
    if (!error.empty())
        return nullptr;
    // Cached before the check so templates that name each other do not recurse forever.
    const Json* raw = doc.get();
    cache_[name] = std::move(doc);
    // A scene of its own keeps the trial objects out of the one being loaded, and a builder of its
    // own starts with an empty template chain and object count.
    Scene scratch(engine_, "(template check)");
    error = SceneBuilder(engine_, scratch).checkTemplate(name, *raw);
    if (!error.empty()) {
        // Dropped again, so the next request reads the file anew instead of serving a document
        // that failed its check.
        cache_.erase(name);
        return nullptr;
    }
    return raw;
}

// --- building ---

void SceneBuilder::finish(Object* root) {
    // Marks the whole tree without waking it; activation is a separate step that comes after.
    root->built_ = true;
    for (Object* c : root->children())
        finish(c);
}

void SceneBuilder::discard(std::vector<Object*>& built) {
    // Destroys at once rather than through the end-of-frame queue, so lookups that follow do not
    // meet the failed objects. The list is emptied because its pointers are of no more use.
    for (Object* o : built)
        scene_.destroyNow(o);
    built.clear();
}

std::string SceneBuilder::resolve(LoadContext& ctx) {
    // Resolvers may add more (none do today); index loop keeps that safe.
    for (size_t i = 0; i < ctx.deferred.size(); ++i) {
        // A copy, since a resolver that defers more can reallocate the list while this entry is in
        // use.
        LoadContext::Deferred d = ctx.deferred[i];
        // Each lookup runs in the context it was deferred from. Otherwise a path in a template
        // copy would be searched from the wrong instance root, and its error would name the wrong
        // file.
        ctx.file = d.file;
        ctx.location = d.location;
        ctx.instanceRoot = d.instanceRoot;
        ctx.instanceName = d.instanceName;
        const std::string err = d.resolve();
        if (!err.empty())
            return Where(ctx, err);
    }
    ctx.deferred.clear();
    return {};
}

std::string SceneBuilder::buildScene(const std::string& name, std::vector<Object*>& roots) {
    const std::string relative = "scenes/" + name + ".json";
    const std::string path = engine_.assets().resolve(relative);
    if (path.empty())
        return "assets/" + relative + ": no such scene file";
    Json doc;
    const std::string error = ReadJsonFile(path, doc);
    if (!error.empty())
        return error;
    return buildSceneJson(doc, "assets/" + relative, roots);
}

std::string SceneBuilder::buildSceneJson(const Json& doc, const std::string& file,
                                         std::vector<Object*>& roots) {
    // Leaves the new roots in file order and not yet activated, which is the caller's task, as
    // addObject shows. On an error in the objects or their references, `roots` comes back empty.
    LoadContext ctx;
    ctx.engine = &engine_;
    ctx.scene = &scene_;
    ctx.file = file;
    if (!doc.is_object())
        return Where(ctx, "expected an object with \"objects\"");
    // ReadJsonFile checks the depth of files, but a document can also arrive here directly through
    // addObject.
    if (const std::string deep = FindTooDeep(doc); !deep.empty()) {
        ctx.location = deep;
        return Where(ctx, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "environment") {
            ctx.location = "/" + it.key();
            return Where(ctx, "unknown key (expected \"objects\" or \"environment\")");
        }
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.location = "/objects";
        return Where(ctx, "expected an array of objects");
    }
    if (doc.contains("environment")) {
        if (!doc["environment"].is_object()) {
            ctx.location = "/environment";
            return Where(ctx, "expected an object");
        }
        scene_.setEnvironment(doc["environment"]);
    }
    const Json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        ctx.location = "/objects/" + std::to_string(i);
        std::string error;
        Object* o = buildObject(objects[i], nullptr, ctx, error);
        if (!o) {
            // The object that failed has already been discarded by keepUnlessFailed; this takes
            // away the roots built before it.
            discard(roots);
            return error;
        }
        roots.push_back(o);
    }
    // Waits for the last root, because a reference may point to an object listed later.
    const std::string error = resolve(ctx);
    if (!error.empty()) {
        discard(roots);
        return error;
    }
    for (Object* r : roots)
        finish(r);
    return {};
}

std::string SceneBuilder::checkTemplate(const std::string& name, const Json& doc) {
    LoadContext ctx;
    ctx.engine = &engine_;
    ctx.scene = &scene_;
    ctx.file = "assets/templates/" + name + ".json";
    ctx.nextObjectIsInstanceRoot = true;
    std::string error;
    Object* root = buildObject(doc, nullptr, ctx, error);
    if (!root)
        return error;
    // The scratch scene holds nothing but this template, so a reference that leads out of it fails
    // here. The trial objects are discarded whatever the outcome.
    error = resolve(ctx);
    std::vector<Object*> built{root};
    discard(built);
    return error;
}

Object* SceneBuilder::addObject(const Json& object, const std::string& file, std::string& error) {
    std::vector<Object*> roots;
    // Wrapped as a scene with one object, so it goes through the same checks and reference lookup;
    // its errors are located under "/objects/0".
    error = buildSceneJson(Json{{"objects", Json::array({object})}}, file, roots);
    if (!error.empty() || roots.empty())
        return nullptr;
    scene_.activateNewObject(roots.front());
    return roots.front();
}

Object* SceneBuilder::instantiate(const std::string& name, const Vec3& position,
                                  const Quat& rotation, std::string& error) {
    // A cached document has passed its check, but the copy is still built and resolved from
    // scratch, and errors are handled again.
    const Json* doc = engine_.templates().get(name, error);
    if (!doc)
        return nullptr;
    LoadContext ctx;
    ctx.engine = &engine_;
    ctx.scene = &scene_;
    ctx.file = "assets/templates/" + name + ".json";
    ctx.nextObjectIsInstanceRoot = true;
    Object* root = buildObject(*doc, nullptr, ctx, error);
    if (!root)
        return nullptr;
    error = resolve(ctx);
    if (!error.empty()) {
        std::vector<Object*> built{root};
        discard(built);
        return nullptr;
    }
    // These replace the template's own name, position and rotation, while its scale stays. They
    // are set before activation, so the hooks that run on waking see the final pose.
    root->setName(name + "(Clone)");
    root->setPosition(position);
    root->setRotation(rotation);
    finish(root);
    scene_.activateNewObject(root);
    return root;
}

Object* SceneBuilder::buildObject(const Json& j, Object* parent, LoadContext& ctx,
                                  std::string& error) {
    if (!j.is_object()) {
        error = Where(ctx, "expected an object");
        return nullptr;
    }
    if (j.contains("template"))
        return placeTemplate(j, parent, ctx, error);
    static const std::set<std::string> kKeys = {"name",   "tag",        "layer",
                                                "active", "position",   "rotation",
                                                "scale",  "components", "children"};
    if (error = CheckKeys(j, kKeys, "an object", ctx); !error.empty())
        return nullptr;
    if (!j.contains("name") || !j["name"].is_string()) {
        error = WhereAt(ctx, "name", "expected the object's name as a string");
        return nullptr;
    }
    // Counts over the whole life of this builder, including objects from nested templates. The
    // 50000th object is still built; the next one fails before it is created.
    if (++objectsBuilt_ > kMaxObjectsPerLoad) {
        error = Where(ctx, "more than " + std::to_string(kMaxObjectsPerLoad) +
                               " objects in one load (templates placing many copies of one "
                               "another?)");
        return nullptr;
    }
    Object* o = scene_.newObject(j["name"].get<std::string>(), parent);
    // Set by whoever begins a template. The first object created takes the role and clears the
    // flag, so its children do not take it over.
    if (ctx.nextObjectIsInstanceRoot) {
        ctx.nextObjectIsInstanceRoot = false;
        ctx.instanceRoot = o;
        ctx.instanceName = o->name();
    }
    error = applyFields(j, o, ctx, false);
    if (error.empty())
        buildChildren(j, o, ctx, error);
    return keepUnlessFailed(o, parent, error);
}

Object* SceneBuilder::placeTemplate(const Json& j, Object* parent, LoadContext& ctx,
                                    std::string& error) {
    if (!j["template"].is_string()) {
        error = WhereAt(ctx, "template", "expected a template name");
        return nullptr;
    }
    static const std::set<std::string> kKeys = {"template",   "name",     "tag",      "layer",
                                                "active",     "position", "rotation", "scale",
                                                "components", "children", "overrides"};
    if (error = CheckKeys(j, kKeys, "a placed template", ctx); !error.empty())
        return nullptr;
    const std::string name = j["template"].get<std::string>();
    // The order decides who wins: the template's content comes first, then the placement's own
    // fields, then its extra children, and last the overrides, which can change what the earlier
    // steps set.
    Object* root = instantiateTemplate(name, parent, ctx, error);
    if (!root)
        return nullptr;
    error = applyFields(j, root, ctx, true);
    if (error.empty())
        buildChildren(j, root, ctx, error);
    if (error.empty())
        applyOverrides(j, root, name, ctx, error);
    return keepUnlessFailed(root, parent, error);
}

Object* SceneBuilder::instantiateTemplate(const std::string& name, Object* parent, LoadContext& ctx,
                                          std::string& error) {
    // The chain holds the templates being read at this moment. If 'a' places 'b' and 'b' places
    // 'a', the second 'a' is found here, and the message reads "template 'a' places itself ('a'
    // places 'b' places 'a')".
    if (std::find(templateChain_.begin(), templateChain_.end(), name) != templateChain_.end()) {
        std::string chain;
        for (const std::string& t : templateChain_)
            chain += "'" + Log::Cut(t) + "' places ";
        error = Where(ctx, "template '" + Log::Cut(name) + "' places itself (" + chain + "'" +
                               Log::Cut(name) + "')");
        return nullptr;
    }
    if (static_cast<int>(templateChain_.size()) >= kMaxTemplateDepth) {
        error = Where(ctx, "templates nest too deep at '" + Log::Cut(name) + "'");
        return nullptr;
    }
    const Json* doc = engine_.templates().get(name, error);
    if (!doc) {
        // Wraps the template's own error with the place that asked for it, so the message leads
        // from the placing file to the cause.
        error = WhereAt(ctx, "template", error);
        return nullptr;
    }
    // The copy is read as its own file; its root becomes the copy's instance root.
    LocationScope scope(ctx);
    ctx.file = "assets/templates/" + name + ".json";
    ctx.location.clear();
    ctx.nextObjectIsInstanceRoot = true;
    // On the chain only while its document is read, so the same template may be placed many times
    // side by side.
    templateChain_.push_back(name);
    Object* root = buildObject(*doc, parent, ctx, error);
    templateChain_.pop_back();
    return root;
}

// `placed` is true for an object that already came from a template: a name then replaces its own,
// and component entries are merged into the components it has.
std::string SceneBuilder::applyFields(const Json& j, Object* o, LoadContext& ctx, bool placed) {
    std::string error = applyProperties(j, o, ctx, placed);
    if (error.empty() && j.contains("components")) {
        const std::string base = ctx.location;
        ctx.location = base + "/components";
        error = applyComponents(j["components"], o, ctx, placed);
        // Put back on failure too, because applyComponents returns from an error with the location
        // still pointing at the faulty entry.
        ctx.location = base;
    }
    return error;
}

void SceneBuilder::buildChildren(const Json& j, Object* parent, LoadContext& ctx,
                                 std::string& error) {
    if (!j.contains("children"))
        return;
    const Json& kids = j["children"];
    if (!kids.is_array()) {
        error = WhereAt(ctx, "children", "expected an array of objects");
        return;
    }
    const std::string base = ctx.location;
    for (size_t i = 0; error.empty() && i < kids.size(); ++i) {
        ctx.location = base + "/children/" + std::to_string(i);
        // The result can be ignored: the scene owns the child and the parent links to it, and a
        // failure shows in `error`, which ends the loop.
        buildObject(kids[i], parent, ctx, error);
    }
    ctx.location = base;
}

void SceneBuilder::applyOverrides(const Json& j, Object* root, const std::string& name,
                                  LoadContext& ctx, std::string& error) {
    if (!j.contains("overrides"))
        return;
    const Json& list = j["overrides"];
    if (!list.is_array()) {
        error = WhereAt(ctx, "overrides", "expected an array of overrides");
        return;
    }
    // There is no "children" or "template" here: an override changes an object that the template
    // has and adds no objects, though its components may include new ones.
    static const std::set<std::string> kKeys = {
        "path", "name", "tag", "layer", "active", "position", "rotation", "scale", "components"};
    const std::string base = ctx.location;
    for (size_t i = 0; error.empty() && i < list.size(); ++i) {
        ctx.location = base + "/overrides/" + std::to_string(i);
        const Json& ov = list[i];
        if (!ov.is_object() || !ov.contains("path") || !ov["path"].is_string()) {
            error = Where(ctx, "expected an object with a \"path\" inside the template");
            break;
        }
        const std::string path = ov["path"].get<std::string>();
        // Relative to the copy's root, whose own name is not part of the path. Overrides apply in
        // list order, so of two for the same field the later one wins.
        Object* target = root->findChild(path);
        if (!target) {
            error = WhereAt(ctx, "path", "no object '" + path + "' in template '" + name + "'");
            break;
        }
        if (error = CheckKeys(ov, kKeys, "an override", ctx); error.empty())
            error = applyFields(ov, target, ctx, true);
    }
    ctx.location = base;
}

Object* SceneBuilder::keepUnlessFailed(Object* built, Object* parent, const std::string& error) {
    // With a parent, the failed object stays linked under it, and the caller gets nullptr and the
    // error; without one, it is discarded here, as nobody else holds it yet.
    if (error.empty())
        return built;
    // A failed child goes with its root, which the outermost call discards.
    if (!parent) {
        std::vector<Object*> roots{built};
        discard(roots);
    }
    return nullptr;
}

std::string SceneBuilder::applyProperties(const Json& j, Object* o, LoadContext& ctx, bool placed) {
    // Values are applied as they are read, so an error leaves the object partly set; that is
    // acceptable because the failed build discards it.
    const std::string base = ctx.location;
    auto fail = [&](const char* key, const std::string& what) {
        ctx.location = base + "/" + key;
        std::string e = Where(ctx, what);
        ctx.location = base;
        return e;
    };
    // For an object built from its own entry, buildObject has already checked the name and created
    // the object with it.
    if (placed && j.contains("name")) {
        if (!j["name"].is_string())
            return fail("name", "expected a string");
        o->setName(j["name"].get<std::string>());
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string())
            return fail("tag", "expected a string");
        o->setTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
        if (!j["layer"].is_string())
            return fail("layer", "expected a layer name");
        const int l = LayerFromName(j["layer"].get<std::string>());
        if (l < 0)
            return fail("layer", "unknown layer '" + j["layer"].get<std::string>() + "'");
        o->setLayer(l);
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean())
            return fail("active", "expected true or false");
        o->setActive(j["active"].get<bool>());
    }
    // Far beyond any map, and small enough that products of poses stay finite in a float.
    constexpr double kMaxCoordinate = 1e6;
    constexpr double kMaxScale = 1e5;
    Vec3 v;
    if (j.contains("position")) {
        // Fills three floats in a row starting at v.x. A value that is refused never reaches the
        // object, because the setter comes after the check.
        if (std::string e = ReadFloats<3>(j["position"], &v.x, kMaxCoordinate); !e.empty())
            return fail("position", e);
        o->setLocalPosition(v);
    }
    if (j.contains("rotation")) {
        if (std::string e = FieldCodec<Vec3>::read(j["rotation"], v, ctx); !e.empty())
            return fail("rotation", e + " (Euler angles in degrees)");
        o->setLocalRotation(FromEuler(v));
    }
    if (j.contains("scale")) {
        if (std::string e = ReadFloats<3>(j["scale"], &v.x, kMaxScale); !e.empty())
            return fail("scale", e);
        o->setLocalScale(v);
    }
    return {};
}

std::string SceneBuilder::applyComponents(const Json& list, Object* o, LoadContext& ctx,
                                          bool merge) {
    const std::string base = ctx.location;
    if (!list.is_array())
        return Where(ctx, "expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = base + "/" + std::to_string(i);
        ctx.location = at;
        const Json& entry = list[i];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            return Where(ctx, "expected a component with a \"type\"");
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Get().find(typeName);
        if (!type) {
            ctx.location = at + "/type";
            return Where(ctx, "unknown component type '" + Log::Cut(typeName) + "'");
        }
        if (!type->create) {
            ctx.location = at + "/type";
            return Where(ctx, "component type '" + typeName + "' cannot be placed (abstract)");
        }
        Component* target = nullptr;
        // Only the exact type matches, not a derived one, and the first match is taken. Two
        // entries of one type in a placement therefore write to the same component, while in an
        // object's own entry each one adds a component.
        if (merge)
            for (const auto& c : o->components())
                if (&c->type() == type) {
                    target = c.get();
                    break;
                }
        if (!target)
            target = o->addComponent(*type);
        // Only the keys present are written, so a merged component keeps the template's values for
        // the rest.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type")
                continue;
            // Set before the field is read, so that a reference deferred by the read can later be
            // reported at this field.
            ctx.location = at + "/" + key;
            if (key == "enabled") {
                if (!it.value().is_boolean())
                    return Where(ctx, "expected true or false");
                target->setEnabled(it.value().get<bool>());
                continue;
            }
            const FieldInfo* field = type->field(key);
            if (!field)
                return Where(ctx, "unknown field '" + Log::Cut(key) + "' of " + typeName);
            // A field without a reader is known but cannot be set, which deserves a clearer
            // message than an unknown key.
            if (!field->read)
                return Where(ctx, "'" + key + "' of " + typeName +
                                      " is run-time state, shown in the dump but not set by files");
            const std::string err = field->read(*target, it.value(), ctx);
            if (!err.empty())
                return Where(ctx, err);
        }
    }
    // The error returns above skip this; applyFields restores the location for them.
    ctx.location = base;
    return {};
}

} // namespace ts
