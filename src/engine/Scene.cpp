/*
 * Keeps a scene's objects and components in lists and runs their hooks phase by phase. New objects
 * are linked first, woken and enabled together, and then reached through the start queue and the
 * hook lists until destroyNow takes them out. The lists hold raw pointers, and each entry's index
 * is stored on the object or component itself, so leaving a list costs one write of nullptr and
 * walks must skip nulls. Destroyed things stay in memory until endFrame, which runs the queued
 * destructions, closes the holes and frees the graveyards once the frame's walks are over.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Memory.h"
#include "engine/SceneFile.h"
#include "engine/TypeRegistry.h"
#include "physics/Physics.h"
#include "render/Gui.h"

#include <algorithm>

namespace ts {

namespace {
constexpr int kSlotUpdate = 0;
constexpr int kSlotFixed = 1;
constexpr int kSlotGui = 2;
// Indexed by the kSlot constants above, so the order must match: entry s is the hook bit that
// sends a component into hookLists_[s].
constexpr uint32_t kSlotHook[3] = {hook::kUpdate, hook::kFixedUpdate, hook::kGui};

// Whether a list with `holes` of its `size` entries empty closes them now: only once they are
// many and a quarter of it, since closing a few costs more than the walks skipping them.
bool WorthClosing(size_t holes, size_t size) {
    // Both conditions must hold: 65 holes among 400 entries stay, as 4 * 65 = 260 is below 400,
    // while 100 holes among 400 are closed. A list of 64 holes and nothing else is left alone.
    constexpr size_t kFewHoles = 64;
    return holes > kFewHoles && 4 * holes >= size;
}
} // namespace

Scene::Scene(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), physics_(std::make_unique<PhysicsWorld>(*this)) {}

Scene::~Scene() {
    unload();
    // Released only after the objects' last hooks, which can still call physics().
    physics_.reset();
}

void Scene::unload() {
    // Set before any hook runs, so that a spawn from onDisable or onDestroy is refused.
    tearingDown_ = true;
    sequences_.clear();
    // A copy, because destroyNow turns entries of roots_ into holes and hooks can change the list.
    // Its pointers stay readable, since destroyed objects remain in the graveyard until it is
    // cleared below.
    const std::vector<Object*> roots = this->roots();
    // A dying object's hook may destroy another root at once; that one has had its moments.
    for (Object* r : roots)
        if (!r->destroying_)
            destroyNow(r);
    roots_.clear();
    rootHoles_ = 0;
    tagged_.clear();
    // Cleared a second time because the hooks that just ran can have started new sequences.
    sequences_.clear();
    typeLists_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    objects_.clear();
}

// --- objects and lookup ---

Object* Scene::newObject(const std::string& name, Object* parent) {
    // Only registers and links the object. Setting built_ is left to the caller: createObject does
    // it at once, SceneBuilder after the whole tree has been read and its references resolved.
    auto owned = std::make_unique<Object>(*this, name);
    Object* o = owned.get();
    // Must stay equal to the object's position in objects_: destroyNow finds the owning entry
    // through it without a search.
    o->sceneIndex_ = static_cast<int32_t>(objects_.size());
    objects_.push_back(std::move(owned));
    o->parent_ = parent;
    o->siblingSerial_ = ++siblingSerial_;
    if (parent)
        parent->children_.push_back(o);
    else
        addRoot(o);
    return o;
}

Object* Scene::createObject(const std::string& name, Object* parent) {
    Object* o = newObject(name, parent);
    o->built_ = true;
    o->updateActiveInHierarchy(parent ? parent->activeInHierarchy() : true);
    return o;
}

std::vector<Object*> Scene::roots() const {
    std::vector<Object*> out;
    out.reserve(roots_.size());
    for (Object* r : roots_)
        if (r)
            out.push_back(r);
    return out;
}

void Scene::addRoot(Object* object) {
    object->rootSlot_ = static_cast<int32_t>(roots_.size());
    roots_.push_back(object);
}

// The slot is trusted only if the list really holds this object there; otherwise the list and its
// hole count stay untouched.
void Scene::removeRoot(Object* object) {
    const int32_t slot = object->rootSlot_;
    if (slot >= 0 && slot < static_cast<int32_t>(roots_.size()) && roots_[slot] == object) {
        roots_[slot] = nullptr;
        ++rootHoles_;
    }
    object->rootSlot_ = -1;
}

// Compacts in place and keeps the order: {A, null, B} becomes {A, B} and B's slot goes from 2 to
// 1. The caller resets its own hole count, and no walk by index may be under way, since entries
// move.
void Scene::CloseGaps(std::vector<Object*>& list, int32_t Object::*slot) {
    size_t w = 0;
    for (Object* o : list)
        if (o) {
            o->*slot = static_cast<int32_t>(w);
            list[w++] = o;
        }
    list.resize(w);
}

// Puts a parent before its children. destroyNow and activateNewObjects rely on this for the order
// in which hooks run.
void Scene::collectSubtree(Object* object, std::vector<Object*>& out) const {
    out.push_back(object);
    for (Object* c : object->children_)
        collectSubtree(c, out);
}

std::vector<Object*> Scene::allObjects() const {
    // Walks down from the roots instead of over objects_, whose order changes with each
    // swap-removal.
    std::vector<Object*> out;
    out.reserve(objects_.size());
    for (Object* r : roots_)
        if (r)
            collectSubtree(r, out);
    return out;
}

Object* Scene::find(const std::string& nameOrPath) const {
    if (nameOrPath.empty())
        return nullptr;
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        const std::string first = nameOrPath.substr(0, slash);
        // Several roots may share the first name, so one without the rest of the path does not end
        // the search. For "Player/weapon/Bullet", each root named "Player" is asked for
        // "weapon/Bullet".
        for (Object* r : roots_)
            if (r && r->name_ == first && !r->destroying_)
                if (Object* o = r->findChild(nameOrPath.substr(slash + 1)))
                    return o;
        return nullptr;
    }
    // Roots are tried before the full walk, which saves collecting every object and makes an
    // active root win over a child of the same name under an earlier root.
    for (Object* r : roots_)
        if (r && r->name_ == nameOrPath && r->activeInHierarchy_)
            return r;
    for (Object* o : allObjects())
        if (o->name_ == nameOrPath && o->activeInHierarchy_)
            return o;
    return nullptr;
}

Object* Scene::findWithTag(const std::string& tag) const {
    auto it = tagged_.find(tag);
    if (it == tagged_.end())
        return nullptr;
    for (Object* o : it->second.items)
        if (o && o->activeInHierarchy_)
            return o;
    return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<Object*> out;
    auto it = tagged_.find(tag);
    if (it == tagged_.end())
        return out;
    for (Object* o : it->second.items)
        if (o && o->activeInHierarchy_)
            out.push_back(o);
    return out;
}

// Expects tag_ to hold the new tag already. The old entry has to go first, because untag reads
// tagSlot_ and the second half overwrites it. "Untagged" objects are in no list.
void Scene::onTagChanged(Object* object, const std::string& oldTag) {
    if (oldTag != "Untagged")
        untag(object, oldTag);
    if (object->tag_ != "Untagged" && !object->destroying_) {
        std::vector<Object*>& list = tagged_[object->tag_].items;
        object->tagSlot_ = static_cast<int32_t>(list.size());
        list.push_back(object);
    }
}

void Scene::untag(Object* object, const std::string& tag) {
    const int32_t slot = object->tagSlot_;
    // Reset before the checks, so a second call finds -1 and returns. That happens when a dying
    // object's hook changes its tag: onTagChanged unlists it without listing it again, and
    // destroyNow then calls untag once more.
    object->tagSlot_ = -1;
    auto it = tagged_.find(tag);
    if (it == tagged_.end())
        return;
    TagList& list = it->second;
    if (slot < 0 || slot >= static_cast<int32_t>(list.items.size()) || list.items[slot] != object)
        return;
    list.items[slot] = nullptr;
    ++list.holes;
}

// --- components ---

void Scene::adoptComponent(Component* c) {
    // Serials only grow, so on one object the smaller serial marks the component added earlier;
    // ComesBefore depends on that.
    c->serial_ = ++componentSerial_;
    const std::vector<uint32_t>& kinds = c->type().kinds(*c);
    if (typeLists_.size() < ComponentRegistry::Get().byIndex().size())
        typeLists_.resize(ComponentRegistry::Get().byIndex().size());
    // Runs parallel to kinds: typeSlots_[i] is the component's place in the list of kinds[i].
    // unlinkComponent and closeTypeList read it the same way.
    c->typeSlots_ = std::make_unique<int32_t[]>(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        // An insertion out of order only sets a flag, and componentsOfType sorts at the next
        // request, so a burst of insertions costs one sort.
        TypeList& list = typeLists_[kinds[i]];
        // The last entry is never a hole (unlinkComponent trims them).
        if (!list.unsorted && !list.items.empty() && ComesBefore(c, list.items.back()))
            list.unsorted = true;
        c->typeSlots_[i] = static_cast<int32_t>(list.items.size());
        list.items.push_back(c);
    }
}

void Scene::onReparented(Object* object) {
    // A fresh serial places the moved object last among its new siblings. The new epoch makes each
    // type list check its order again when it is next asked for.
    object->siblingSerial_ = ++siblingSerial_;
    ++hierarchyEpoch_;
}

// Lifts the deeper object to the other's depth, then climbs with both until they share a parent,
// where the siblings' serials decide. For A/B/C against A/D, C is lifted to B, and B is compared
// with D. Two roots share the null parent, so the climb ends there at the latest.
bool Scene::ComesBefore(const Component* a, const Component* b) {
    const Object* x = &a->object();
    const Object* y = &b->object();
    if (x == y)
        return a->serial_ < b->serial_;
    auto depth = [](const Object* o) {
        int d = 0;
        for (; o->parent_; o = o->parent_)
            ++d;
        return d;
    };
    int dx = depth(x);
    int dy = depth(y);
    for (; dx > dy; --dx)
        x = x->parent_;
    for (; dy > dx; --dy)
        y = y->parent_;
    if (x == y) // one object holds the other: the holder comes first
        return x == &a->object();
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    return x->siblingSerial_ < y->siblingSerial_;
}

void Scene::closeTypeList(uint32_t kind, bool sort) const {
    TypeList& list = typeLists_[kind];
    // Erasing keeps the remaining entries in their relative order, so a call without `sort` can
    // leave the unsorted and sortedAtEpoch marks as they are.
    std::erase(list.items, nullptr);
    list.holes = 0;
    if (sort)
        std::sort(list.items.begin(), list.items.end(), ComesBefore);
    const std::vector<Component*>& items = list.items;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::vector<uint32_t>& kinds = items[i]->type().kinds(*items[i]);
        // The component entered this list through its own kinds, so the search finds `kind`, and k
        // is the matching index into typeSlots_.
        const size_t k = std::find(kinds.begin(), kinds.end(), kind) - kinds.begin();
        items[i]->typeSlots_[k] = static_cast<int32_t>(i);
    }
}

void Scene::compactTypeLists() {
    for (uint32_t k = 0; k < typeLists_.size(); ++k) {
        const TypeList& list = typeLists_[k];
        if (WorthClosing(list.holes, list.items.size()))
            closeTypeList(k, false);
    }
}

// Returns the live list, not a copy: a new component of the type can reallocate it and a removal
// writes nullptr into it, so a caller must skip nulls and run no hooks during its walk.
const std::vector<Component*>& Scene::componentsOfType(const ComponentType& type) const {
    static const std::vector<Component*> kNone;
    if (type.index >= typeLists_.size())
        return kNone;
    TypeList& list = typeLists_[type.index];
    if (list.unsorted || list.sortedAtEpoch != hierarchyEpoch_) {
        // A list with at most one entry is in order after any move, so then only the epoch is
        // brought up to date.
        if (list.unsorted || list.items.size() > 1)
            closeTypeList(type.index, true);
        list.unsorted = false;
        list.sortedAtEpoch = hierarchyEpoch_;
    }
    return list.items;
}

void Scene::onActivated(Component* c) {
    // The flag keeps a component that is disabled and enabled again before its start from being
    // queued twice.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(c);
    }
    for (int s = 0; s < 3; ++s) {
        // A slot of zero or more means the component is still listed from an earlier activation;
        // it keeps that place and its turn in the order.
        if ((c->hooks_ & kSlotHook[s]) && c->slots_[s] < 0) {
            c->slots_[s] = static_cast<int32_t>(hookLists_[s].size());
            hookLists_[s].push_back(c);
        }
    }
}

// Nothing is undone here: a disabled component stays in its hook lists and in the start queue,
// where dispatch and runStarts pass over it by its state.
void Scene::onDeactivated(Component* c) {}

// Writes nullptr into the hook lists and the start queue instead of erasing, because a hook can
// destroy components while dispatch or runStarts is walking them by index.
void Scene::unlinkComponent(Component* c) {
    if (c->typeSlots_) {
        const std::vector<uint32_t>& kinds = c->type().kinds(*c);
        for (size_t i = 0; i < kinds.size() && kinds[i] < typeLists_.size(); ++i) {
            TypeList& list = typeLists_[kinds[i]];
            const auto slot = static_cast<size_t>(c->typeSlots_[i]);
            if (slot >= list.items.size() || list.items[slot] != c)
                continue; // the lists were cleared with the scene
            list.items[slot] = nullptr;
            ++list.holes;
            // Trimming holes off the end keeps the last entry a real component, which
            // adoptComponent reads to see whether the order still holds.
            while (!list.items.empty() && !list.items.back()) {
                list.items.pop_back();
                --list.holes;
            }
        }
        c->typeSlots_.reset();
    }
    for (int s = 0; s < 3; ++s) {
        if (c->slots_[s] >= 0) {
            hookLists_[s][c->slots_[s]] = nullptr;
            c->slots_[s] = -1;
            ++hookHoles_[s];
        }
    }
    if (c->startQueued_) {
        std::replace(pendingStart_.begin(), pendingStart_.end(), c,
                     static_cast<Component*>(nullptr));
        c->startQueued_ = false;
    }
}

void Scene::compactHookLists() {
    // Moves entries and rewrites their slots, so it must not run while dispatch walks a list;
    // endFrame calls it after its hooks are done.
    for (int s = 0; s < 3; ++s) {
        std::vector<Component*>& list = hookLists_[s];
        if (!WorthClosing(hookHoles_[s], list.size()))
            continue;
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r])
                continue;
            list[r]->slots_[s] = static_cast<int32_t>(w);
            list[w++] = list[r];
        }
        list.resize(w);
        hookHoles_[s] = 0;
    }
}

void Scene::requestComponentRemoval(Component* component) {
    // Held as a Ref, so a component that dies with its object before the frame ends reads empty
    // and is passed over.
    pendingRemoval_.push_back(Ref<Component>(component));
}

// --- spawning and destruction ---

Object* Scene::spawn(const Template& source, const Vec3& position, const Quat& rotation) {
    if (tearingDown_)
        return nullptr; // a dying scene's last hooks (explosions on destroy) spawn nothing
    if (source.empty()) {
        Log::Error("spawn: no template given");
        return nullptr;
    }
    std::string error;
    Object* root =
        SceneBuilder(*engine_, *this).instantiate(source.name, position, rotation, error);
    if (!root)
        Log::Error(error);
    return root;
}

void Scene::destroy(Object* object, float delay) {
    if (!object || object->destroying_)
        return;
    if (delay <= 0.0f) {
        pendingDestroy_.push_back(Ref<Object>(object));
        return;
    }
    const double due = engine_->time().time + delay;
    // A negative destroyAt_ means no delayed request yet. At time 10, a delay of 5 sets 15; a
    // later call with 8 is ignored, one with 2 moves it to 12.
    if (object->destroyAt_ >= 0.0 && object->destroyAt_ <= due)
        return;
    if (object->destroyAt_ < 0.0)
        object->destroyOrder_ = ++delayedSerial_;
    object->destroyAt_ = due;
    // A superseded entry stays in the heap, since removing it would need a search. endFrame
    // recognises it by a due time that no longer equals destroyAt_.
    delayedDestroy_.push_back({due, object->destroyOrder_, Ref<Object>(object)});
    std::push_heap(delayedDestroy_.begin(), delayedDestroy_.end(), DueLater);
}

void Scene::destroyImmediate(Object* object) {
    if (!object || object->destroying_)
        return;
    destroyNow(object);
}

void Scene::destroyNow(Object* object) {
    std::vector<Object*> subtree;
    collectSubtree(object, subtree);
    // Marked before any hook runs, so a hook that destroys part of this same subtree returns at
    // once instead of starting over on it.
    for (Object* o : subtree)
        o->destroying_ = true;
    // Moments first, parents before children; the objects are still whole here.
    for (Object* o : subtree) {
        // Walks by index and reads the size anew each time, because a hook may add components to
        // the object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
            if (c->awoken_)
                c->onDestroy();
        }
    }
    // Only the top object is detached; the objects below keep their links to each other.
    if (object->parent_)
        std::erase(object->parent_->children_, object);
    else
        removeRoot(object);
    object->parent_ = nullptr;
    object->forgetWorldPose();
    for (Object* o : subtree) {
        for (auto& c : o->components_) {
            unlinkComponent(c.get());
            c->endLife();
        }
        if (o->tag_ != "Untagged")
            untag(o, o->tag_);
        o->activeInHierarchy_ = false;
        o->endLife();
        // Swap-remove from the owner list; the memory waits in the graveyard until the frame
        // ends, so a hook that is still running on it stays safe.
        const int32_t idx = o->sceneIndex_;
        if (idx >= 0 && idx < static_cast<int32_t>(objects_.size()) && objects_[idx].get() == o) {
            graveyard_.push_back(std::move(objects_[idx]));
            // When the object was the last entry, that entry has just been moved out and is null,
            // so there is nothing to swap in and no index to rewrite.
            if (idx != static_cast<int32_t>(objects_.size()) - 1) {
                objects_[idx] = std::move(objects_.back());
                objects_[idx]->sceneIndex_ = idx;
            }
            objects_.pop_back();
        }
        o->sceneIndex_ = -1;
    }
}

// --- frame phases ---

void Scene::activateNewObjects(const std::vector<Object*>& roots) {
    std::vector<Object*> tree;
    // Marks and collects all trees before the first hook, so objects that a hook creates do not
    // change who is woken here.
    for (Object* r : roots) {
        r->markActiveInHierarchy(r->parent_ ? r->parent_->activeInHierarchy_ : true);
        collectSubtree(r, tree);
    }
    // Objects stay valid through hooks that destroy them: they wait in the graveyard.
    for (Object* o : tree)
        o->wakeComponents();
    for (Object* o : tree)
        o->enableComponents();
}

void Scene::runStarts() {
    // start() may enable further components, which join the end of the queue and start in this
    // same pass; hence the index and the repeated size check.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c)
            continue;
        // Cleared even when the component is inactive and gets no start, so that its next
        // activation can queue it again.
        c->startQueued_ = false;
        if (!c->started_ && c->isActiveAndEnabled()) {
            // Set before the call, so an activation during start() does not queue the component a
            // second time.
            c->started_ = true;
            c->start();
        }
    }
    pendingStart_.clear();
}

template <class F>
void Scene::dispatch(int slot, F&& call) {
    // enabledCalled_ holds exactly while the component is enabled on an active object (onEnable
    // ran, onDisable has not), so the object itself need not be read: one cache line less each.
    // Components and their objects lie scattered: ask for them ahead, the component first and
    // its object once the component has arrived. The list may grow while it runs.
    std::vector<Component*>& list = hookLists_[slot];
    // A component enabled during the walk is appended and still reached, but without its start it
    // is skipped until runStarts has run.
    for (size_t i = 0; i < list.size(); ++i) {
        PrefetchAhead(list, i, [](const Component& ahead) { Prefetch(ahead.object_); });
        Component* c = list[i];
        if (c && c->enabledCalled_ && c->started_)
            call(c);
    }
}

void Scene::runFixedUpdate() {
    runStarts();
    dispatch(kSlotFixed, [](Component* c) { c->fixedUpdate(); });
    // Steps after the hooks, so the simulation sees what fixedUpdate changed in the same step.
    physics_->step(engine_->time().fixedDeltaTime);
}

void Scene::runUpdate() {
    runStarts();
    dispatch(kSlotUpdate, [](Component* c) { c->update(); });
}

void Scene::runSequences() {
    const Time& t = engine_->time();
    sequences_.run(t.time, t.unscaledTime, t.frameCount);
}

void Scene::runGui() {
    // Colour and rotation last for one component's pass only.
    Gui* gui = engine_->system<Gui>();
    dispatch(kSlotGui, [gui](Component* c) {
        c->onGUI();
        if (gui)
            gui->resetState();
    });
}

void Scene::endFrame() {
    const double now = engine_->time().time;
    std::vector<DelayedDestroy> due;
    while (!delayedDestroy_.empty() && delayedDestroy_.front().due <= now) {
        std::pop_heap(delayedDestroy_.begin(), delayedDestroy_.end(), DueLater);
        DelayedDestroy& d = delayedDestroy_.back();
        // Kept only if the object is alive and this is its current due time, which drops
        // superseded entries.
        if (const Object* o = d.object.get(); o && o->destroyAt_ == d.due)
            due.push_back(std::move(d));
        delayedDestroy_.pop_back();
    }
    // The heap yields entries by due time, but those due in one frame run in the order requested:
    // one due at 12.01 and requested first goes before one due at 12.00.
    std::sort(due.begin(), due.end(),
              [](const DelayedDestroy& a, const DelayedDestroy& b) { return a.order < b.order; });
    for (DelayedDestroy& d : due)
        pendingDestroy_.push_back(std::move(d.object));
    // Destructions may request more (a dying object's hook destroying another): run until done.
    while (!pendingDestroy_.empty()) {
        // Swapped out because hooks may push into pendingDestroy_ during the loop; those requests
        // form the next batch. An object listed twice reads empty the second time.
        std::vector<Ref<Object>> batch;
        batch.swap(pendingDestroy_);
        for (const Ref<Object>& r : batch)
            if (Object* o = r.get())
                destroyNow(o);
    }
    std::vector<Ref<Component>> removals;
    // Comes after the destructions, so a component that went with its object gets no second
    // onDestroy. Taken once only: removals requested by the hooks below wait for the next frame.
    removals.swap(pendingRemoval_);
    for (const Ref<Component>& r : removals) {
        Component* c = r.get();
        if (!c)
            continue;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
        if (c->awoken_)
            c->onDestroy();
        c->removed_ = true;
        unlinkComponent(c);
        c->endLife();
        Object& o = c->object();
        // Searched after the hooks have run, since they can change the object's component list.
        auto it = std::find_if(o.components_.begin(), o.components_.end(),
                               [c](const auto& p) { return p.get() == c; });
        if (it != o.components_.end()) {
            componentGraveyard_.push_back(std::move(*it));
            o.components_.erase(it);
        }
    }
    compactHookLists();
    compactTypeLists();
    if (WorthClosing(rootHoles_, roots_.size())) {
        CloseGaps(roots_, &Object::rootSlot_);
        rootHoles_ = 0;
    }
    for (auto& [tag, list] : tagged_)
        if (WorthClosing(list.holes, list.items.size())) {
            CloseGaps(list.items, &Object::tagSlot_);
            list.holes = 0;
        }
    // Freed last, when the hooks are done and the lists no longer refer to these objects.
    graveyard_.clear();
    componentGraveyard_.clear();
}

} // namespace ts
