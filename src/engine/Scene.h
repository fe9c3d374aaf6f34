#pragma once
// A loaded scene: owns its objects, runs their moments, spawns and destroys.
//
// Sections: objects and lookup · spawning and destruction · frame phases (driven by Engine).

#include "engine/Assets.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ts {

class Engine;
class PhysicsWorld;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Ends every sequence and destroys every object (their onDisable and onDestroy run);
    // spawning is refused from then on. The engine calls it while the scene is still current.
    void unload();
    bool unloading() const { return tearingDown_; }
    Engine& engine() const { return *engine_; }
    SequenceScheduler& sequences() { return sequences_; }
    PhysicsWorld& physics() { return *physics_; }
    const PhysicsWorld& physics() const { return *physics_; }
    // The scene file's "environment" block (sky, ambient, fog, sun), read by the renderer.
    const Json& environment() const { return environment_; }
    void setEnvironment(const Json& environment) { environment_ = environment; }

    // --- objects and lookup ---
    // Creates an empty active object (a root unless `parent` is given); it is live at once.
    Object* createObject(const std::string& name, Object* parent = nullptr);
    // Root objects in creation order.
    std::vector<Object*> roots() const;
    // Every object, parents before children, roots in creation order.
    std::vector<Object*> allObjects() const;
    size_t objectCount() const { return objects_.size(); }
    // The first active object named `name`, or the object at a path ("Player/weapon/Bullet").
    // A path's first name is a root. Inactive objects are found by path only.
    Object* find(const std::string& nameOrPath) const;
    // The first active object carrying `tag`, or nullptr. Cost grows with the tagged objects only.
    Object* findWithTag(const std::string& tag) const;
    // Every active object carrying `tag`, in the order they were tagged.
    std::vector<Object*> findAllWithTag(const std::string& tag) const;
    // Every component of type T on active objects (or all objects when asked), in object order.
    // For a registered T the cost grows with the components of that type only.
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const;

    // --- spawning and destruction ---
    // A copy of a template at a world position and rotation, named "<template>(Clone)".
    // It wakes at once and starts before its first frame. nullptr (and a log line) on errors;
    // nullptr without one while the scene unloads.
    Object* spawn(const Template& source, const Vec3& position, const Quat& rotation);
    // Destroys an object and its children at the end of this frame, or `delay` seconds of game
    // time later; when several destructions are requested, the earliest wins.
    void destroy(Object* object, float delay = 0.0f);
    // Destroys an object and its children now. Safe inside hooks and events.
    void destroyImmediate(Object* object);

    // --- frame phases (Engine calls these in the frame order) ---
    // Wakes freshly built trees as one: every object of them is marked active first, then
    // every component wakes (`awake`), then every one is enabled, so a lookup in `awake` or
    // `onEnable` sees all of them whatever their order. Starts stay queued for runStarts.
    void activateNewObjects(const std::vector<Object*>& roots);
    void activateNewObject(Object* root) { activateNewObjects({root}); }
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runSequences();
    void runGui();
    // Delayed destructions that are due, requested destructions and removals.
    void endFrame();

    // --- used by Object and Component ---
    void onTagChanged(Object* object, const std::string& oldTag);
    void onActivated(Component* component);   // onEnable ran: queue start, join hook lists
    void onDeactivated(Component* component); // onDisable ran
    void adoptComponent(Component* component);
    void requestComponentRemoval(Component* component);
    void onReparented(Object* object);

private:
    friend class Object;
    friend class SceneBuilder;

    Object* newObject(const std::string& name, Object* parent);
    void destroyNow(Object* object);
    void collectSubtree(Object* object, std::vector<Object*>& out) const;
    void unlinkComponent(Component* component);
    void compactHookLists();
    void addRoot(Object* object);
    void removeRoot(Object* object);
    void untag(Object* object, const std::string& tag);
    // Drops the holes of a root or tag list, writing each object's new place into `slot`.
    static void CloseGaps(std::vector<Object*>& list, int32_t Object::*slot);
    struct TagList {
        std::vector<Object*> items;
        size_t holes = 0;
    };
    void compactTypeLists();
    static bool ComesBefore(const Component* a, const Component* b);
    template <class F>
    void dispatch(int slot, F&& call);

    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<Object>> objects_; // swap-removed, so not in creation order
    // Creation order; a root that leaves becomes a hole (nullptr), and the list closes its holes
    // once they are a quarter of it, so that destroying roots costs with their number, not with
    // a rewrite of every later root's slot each frame.
    std::vector<Object*> roots_;
    size_t rootHoles_ = 0;
    // Per tag, its objects in tagging order, with holes (nullptr) like the roots'.
    std::unordered_map<std::string, TagList> tagged_;
    // Per hook, its components in activation order; one that leaves becomes a hole (nullptr),
    // and a list closes its holes once they are a quarter of it, so that a frame's removals do
    // not rewrite the slot of every component after the first hole.
    std::vector<Component*> hookLists_[3];
    size_t hookHoles_[3] = {};
    // The type index: per registered type, the components that are of it. A component that
    // leaves the scene becomes a hole (nullptr), and a list closes its holes once they are a
    // quarter of it (or when it is sorted), so that removals do not read every component of the
    // type; a list is sorted into object order again when an insertion or a reparenting broke it.
    struct TypeList {
        std::vector<Component*> items;
        size_t holes = 0;
        bool unsorted = false;
        uint64_t sortedAtEpoch = 0;
    };
    // Every component of a registered type (or deriving from it) in object order: parents
    // before children, roots in creation order, an object's components in the order added;
    // with holes (nullptr) where components have left since the list last closed them.
    const std::vector<Component*>& componentsOfType(const ComponentType& type) const;
    // Drops the holes of the list of kind `kind`, sorts it into object order when `sort`, and
    // tells each of its components its new place there.
    void closeTypeList(uint32_t kind, bool sort) const;
    mutable std::vector<TypeList> typeLists_;
    uint64_t hierarchyEpoch_ = 0; // bumped when an object moves in the hierarchy
    uint64_t componentSerial_ = 0;
    uint64_t siblingSerial_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<Object>> pendingDestroy_;
    // Delayed destructions, soonest first (a heap); an entry whose object went earlier, or was
    // given an earlier time, is dropped when it comes due.
    struct DelayedDestroy {
        double due = 0.0;   // game time, s
        uint64_t order = 0; // requests due in the same frame run in the order they were made
        Ref<Object> object;
    };
    // Heap order: the soonest at the front.
    static bool DueLater(const DelayedDestroy& a, const DelayedDestroy& b) {
        return a.due > b.due || (a.due == b.due && a.order > b.order);
    }
    std::vector<DelayedDestroy> delayedDestroy_;
    uint64_t delayedSerial_ = 0;
    std::vector<Ref<Component>> pendingRemoval_;
    std::vector<std::unique_ptr<Object>> graveyard_;             // destroyed, freed at frame end
    std::vector<std::unique_ptr<Component>> componentGraveyard_; // removed, freed at frame end
    SequenceScheduler sequences_;
    std::unique_ptr<PhysicsWorld> physics_;
    Json environment_ = Json::object();
    uint64_t creationCounter_ = 0;
    bool tearingDown_ = false;
};

template <class T>
std::vector<T*> Scene::findComponents(bool includeInactive) const {
    static const ComponentType* const type = ComponentRegistry::Get().findType<T>();
    std::vector<T*> out;
    if (type) {
        for (Component* c : componentsOfType(*type))
            if (c && (includeInactive || c->object().activeInHierarchy()))
                out.push_back(static_cast<T*>(c));
        return out;
    }
    for (Object* o : allObjects()) {
        if (!includeInactive && !o->activeInHierarchy())
            continue;
        for (const auto& c : o->components())
            if (auto t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    }
    return out;
}

} // namespace ts
