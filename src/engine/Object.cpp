/*
 * Implements a scene object: its place in the tree, its pose, its components and the messages they
 * answer. Local pose values are the stored truth; world position and rotation are worked out
 * through the parents on demand and cached until a change drops them for the whole subtree.
 * Activity also flows from parent to child, and flags on each component keep awake to a single
 * call and onEnable and onDisable in turn. The scene is told of tag, parent and activation
 * changes, so these must go through the methods here.
 */
#include "engine/Object.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"

#include <algorithm>

namespace ts {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

// The order in which a vector destroys its elements is not specified, hence the explicit loop.
Object::~Object() {
    // Components go in reverse order of addition, so later ones may still use earlier ones.
    while (!components_.empty())
        components_.pop_back();
}

void Object::setTag(const std::string& tag) {
    if (tag == tag_)
        return;
    // The old tag is kept so that the scene hears of the change with the new tag already in place
    // and the previous one at hand.
    const std::string old = tag_;
    tag_ = tag;
    scene_->onTagChanged(this, old);
}

// --- activity ---

void Object::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // Before the object is built only the wish is stored, and no hook runs.
    if (!built_)
        return;
    updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Works out the effective activity from the parent's state and runs the hooks the change calls
// for, then does the same for the children. When nothing changes it stops, since the children's
// input is unchanged too.
void Object::updateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroying_;
    if (now == activeInHierarchy_)
        return;
    // Set before any hook runs, so a hook that reads or changes the activity starts from the new
    // state.
    activeInHierarchy_ = now;
    // Components of this object first (parents before children), by index: hooks may add more.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->removed_)
            continue;
        if (now) {
            if (!c->awoken_) {
                // The flag goes up before the call, so an awake that hides and shows the object
                // again does not run twice.
                c->awoken_ = true;
                c->awake();
                if (!activeInHierarchy_)
                    return; // awake hid the object
            }
            // Awake may have led to a nested call that already enabled this component, so the flag
            // is tested afresh.
            if (c->enabled_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->onEnable();
                scene_->onActivated(c);
            }
        } else if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
            scene_->onDeactivated(c);
        }
        if (activeInHierarchy_ != now)
            return; // a hook changed the activity again; that call has done the rest
    }
    // A copy, because hooks may reparent children and change the list during the walk.
    const std::vector<Object*> kids = children_;
    for (Object* child : kids)
        child->updateActiveInHierarchy(activeInHierarchy_);
}

// Sets the activity flags of a whole subtree without running any hook. The hooks are left to
// wakeComponents and enableComponents, two separate passes, so that a caller can wake many
// components before enabling the first.
void Object::markActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_ && !destroying_;
    for (Object* child : children_)
        child->markActiveInHierarchy(activeInHierarchy_);
}

void Object::wakeComponents() {
    // By index: awake may add components. An awake that hides the object leaves the rest
    // asleep until it is shown again (updateActiveInHierarchy wakes them then).
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->removed_ || c->awoken_)
            continue;
        c->awoken_ = true;
        c->awake();
    }
}

void Object::enableComponents() {
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        // A component that has not been woken is passed over, so onEnable does not come before
        // awake.
        if (c->removed_ || !c->awoken_ || !c->enabled_ || c->enabledCalled_)
            continue;
        c->enabledCalled_ = true;
        c->onEnable();
        scene_->onActivated(c);
    }
}

// --- hierarchy ---

Object* Object::root() {
    Object* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

// Moves the object under another parent, or to the scene's roots when `parent` is null. With
// `keepWorldPose` the local position and rotation are recomputed: an unparented object at (1, 0,
// 0) put under an unrotated, unscaled parent at (10, 0, 0) gets local (-9, 0, 0). Otherwise the
// local values stay and it lands at (11, 0, 0). The local scale is kept in both cases.
void Object::setParent(Object* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this)
        return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this)
            return; // would make a cycle
    // Must be read before the parent changes, since both are derived through the old one.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    if (parent_)
        std::erase(parent_->children_, this);
    else
        scene_->removeRoot(this);
    parent_ = parent;
    // Drops poses cached under the old parent before the scene is told, so that its handler reads
    // the new ones.
    forgetWorldPose();
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene_->addRoot(this);
    scene_->onReparented(this);
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    bumpPose();
    // The new parent may differ in activity from the old one, which can show or hide this whole
    // subtree.
    if (built_)
        updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Follows the path one name at a time: "hull/gun" looks for "hull" among the children, then for
// "gun" among that one's. The first match at each level is final, so a second "hull" is not tried
// when the first has no "gun". Hidden objects are found, those being destroyed are not.
Object* Object::findChild(const std::string& path) const {
    const Object* current = this;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Object* next = nullptr;
        for (const Object* c : current->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Object*>(current);
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// --- transform ---

void Object::bumpPose() {
    ++poseVersion_;
    positionKnown_ = rotationKnown_ = false;
    for (Object* c : children_)
        c->bumpPose();
}

// Drops cached world poses without raising the version. It must not stop at an object whose cache
// is already empty: position() goes through the parent's transformPoint, which leaves the parent's
// own cache unfilled, so a child may hold a cached position when its parent does not.
void Object::forgetWorldPose() {
    positionKnown_ = rotationKnown_ = false;
    for (Object* c : children_)
        c->forgetWorldPose();
}

void Object::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    bumpPose();
}

void Object::setLocalRotation(const Quat& q) {
    // Normalised on each write, so rounding from many small turns does not build up into a
    // distorted rotation.
    localRotation_ = glm::normalize(q);
    bumpPose();
}

void Object::setLocalScale(const Vec3& s) {
    localScale_ = s;
    bumpPose();
}

Vec3 Object::position() const {
    // Computed on the first read after a change. The parent's scale counts here, while rotation()
    // leaves scale out.
    if (!positionKnown_) {
        worldPosition_ = parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
        positionKnown_ = true;
    }
    return worldPosition_;
}

Quat Object::rotation() const {
    if (!rotationKnown_) {
        worldRotation_ =
            parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        rotationKnown_ = true;
    }
    return worldRotation_;
}

void Object::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    bumpPose();
}

void Object::setRotation(const Quat& q) {
    localRotation_ =
        parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    bumpPose();
}

// Stores a world pose like setPosition and setRotation together, but leaves the pose version
// alone, so code that compares versions does not take this write for a move.
void Object::writeBackPose(const Vec3& position, const Quat& rotation) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(position) : position;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * rotation)
                             : glm::normalize(rotation);
    forgetWorldPose();
}

void Object::translate(const Vec3& delta, Space space) {
    // The delta is in world units in both spaces, as scale is not applied. With a heading of 90
    // degrees, (0, 0, 5) in Self space moves the object 5 along world x.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Object::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = FromEuler(eulerDegrees);
    // A turn multiplied on the right is about the object's own axes; on the left, as below, about
    // the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Object::lookAt(const Vec3& target, const Vec3& up) {
    // When the target is at the object's own position, LookRotation gives the identity, so the
    // object ends up facing world forward.
    setRotation(LookRotation(target - position(), up));
}

Vec3 Object::transformPoint(const Vec3& local) const {
    // Scale first, then rotation, then offset, repeated for each parent up to the root.
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

// Undoes transformPoint from the root inwards. With an offset of (1, 0, 0), no rotation and a
// scale of 2, local (3, 0, 0) is world (7, 0, 0), and back again (7 - 1) / 2 = 3.
Vec3 Object::inverseTransformPoint(const Vec3& world) const {
    const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // A scale of nearly zero cannot be undone; dividing by 1 instead keeps the result finite on
    // that axis.
    auto safe = [](float s) { return std::abs(s) < 1e-12f ? 1.0f : s; };
    return unrotated / Vec3(safe(localScale_.x), safe(localScale_.y), safe(localScale_.z));
}

// --- components ---

Component* Object::addComponent(const ComponentType& type) {
    // Creates a component of the given type and, on a built and active object, wakes and enables
    // it before returning. Elsewhere it sleeps until the object is built or shown. The object owns
    // it; the returned pointer stays good as the list grows, since the list holds pointers.
    if (!type.create) {
        Log::Error("component type '" + type.name + "' cannot be created (abstract)");
        return nullptr;
    }
    std::unique_ptr<Component> c = type.create();
    // These links must be in place before the scene or a hook sees the component. The type is kept
    // by address, so it has to outlive the component.
    c->object_ = this;
    c->type_ = &type;
    c->hooks_ = type.hooks;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_->adoptComponent(raw);
    if (built_ && activeInHierarchy_) {
        raw->awoken_ = true;
        raw->awake();
        // Tested again because awake may have hidden the object, or hidden and shown it, in which
        // case onEnable has already run.
        if (raw->enabled_ && !raw->enabledCalled_ && activeInHierarchy_) {
            raw->enabledCalled_ = true;
            raw->onEnable();
            scene_->onActivated(raw);
        }
    }
    return raw;
}

void Object::removeComponent(Component* component) {
    // Null, another object's component and one already removed are ignored. The removal itself is
    // left to the scene.
    if (!component || &component->object() != this || component->removed_)
        return;
    scene_->requestComponentRemoval(component);
}

// Returns the first match in order of addition, or null when no component fits or the type name is
// not registered. Disabled components count as well.
Component* Object::getComponent(const std::string& typeName) const {
    const ComponentType* type = ComponentRegistry::Get().find(typeName);
    if (!type)
        return nullptr;
    for (const auto& c : components_)
        if (!c->removed_ && type->isInstance(*c))
            return c.get();
    return nullptr;
}

// --- messages ---

bool Object::sendMessage(const std::string& message, const Value& argument) {
    std::string error;
    // An argument of the wrong kind still counts as answered, so this can return true and log an
    // error.
    const bool answered = deliver(message, argument, error);
    if (!error.empty())
        Log::Error(error);
    return answered;
}

std::string Object::deliverMessage(const std::string& message, const Value& argument) {
    std::string error;
    deliver(message, argument, error);
    return error;
}

// Offers the message to each component that is not removed, whether or not it is enabled or the
// object active. A component added by a handler joins the end of the list and is reached in the
// same delivery.
bool Object::deliver(const std::string& message, const Value& argument, std::string& error) {
    int answered = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->removed_)
            continue;
        const OperationInfo* op = c->type().operation(message);
        if (!op || !op->answersMessage)
            continue;
        ++answered;
        Value converted;
        if (!ConvertArg(argument, op->argument, converted)) {
            // Only the first mismatch is reported, and later components still get their turn.
            if (error.empty())
                error = "message '" + message + "' to '" + path() + "' needs " +
                        ArgKindName(op->argument) + ", got " + ValueToString(argument);
            continue;
        }
        op->invoke(*c, converted);
    }
    if (answered == 0)
        error = "message '" + message + "' has no receiver on object '" + path() + "'";
    return answered > 0;
}

} // namespace ts
