#pragma once
// Scene objects: name, tag, layer, activity, hierarchy, transform and components.
//
// Sections: identity · activity · hierarchy · transform · components · messages.
// Positions are world units; rotations unit quaternions; Euler angles degrees in the
// frame of Math.h. "Local" values are relative to the parent, world values to the scene.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace ts {

class Scene;

enum class Space { Self, World };

class Object : public Lifetime {
public:
    Object(Scene& scene, std::string name);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // --- identity ---
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    // Changes the tag; the scene's tag index follows.
    void setTag(const std::string& tag);
    // Layer number (see Layers.h for the named layers).
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    Scene& scene() const { return *scene_; }
    // True once its destruction has begun (its onDestroy hooks run); it is gone from lookups and
    // its memory lasts until the end of the frame. A requested destruction sets it when it runs.
    bool destroying() const { return destroying_; }

    // --- activity ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; components are enabled or disabled in the hierarchy.
    void setActive(bool active);

    // --- hierarchy ---
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    Object* root();
    // Moves the object under `parent` (nullptr: a root). Keeps the world pose when asked.
    void setParent(Object* parent, bool keepWorldPose = true);
    // The descendant at a path relative to this object ("weapon/Bullet"), or nullptr.
    Object* findChild(const std::string& path) const;
    // Path from the scene root, names joined by '/'.
    std::string path() const;

    // --- transform ---
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    // World Euler angles (degrees), each in [0, 360).
    Vec3 eulerAngles() const { return ToEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(FromEuler(degrees)); }
    Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(FromEuler(degrees)); }
    // World axes of the object.
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    // Moves by `delta`, along the object's own axes (Self) or the scene's (World).
    void translate(const Vec3& delta, Space space = Space::Self);
    // Rotates by Euler angles (degrees) about the object's own axes (Self) or the scene's (World).
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    // Turns the object so its forward axis points at `target` (world), with `up` as up.
    void lookAt(const Vec3& target, const Vec3& up = kUp);
    // World point of a local point, and back.
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    // Bumped whenever this object's world pose changes through its transform (or a parent's).
    uint32_t poseVersion() const { return poseVersion_; }
    // Sets the world pose without bumping poseVersion (the physics layer writing back bodies).
    void writeBackPose(const Vec3& position, const Quat& rotation);

    // --- components ---
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Adds a component of the registered type T; it wakes at once when the object is active.
    template <class T>
    T* addComponent();
    Component* addComponent(const ComponentType& type);
    // Removes a component at the end of the frame.
    void removeComponent(Component* component);
    template <class T>
    T* getComponent() const;
    // First component of type T on this object or its descendants (active ones unless asked).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // First component whose registered type is `typeName` or derives from it.
    Component* getComponent(const std::string& typeName) const;

    // --- messages ---
    // Delivers a named message to every component of this object that answers it.
    // Returns false (and logs an error naming message and object) when none does.
    bool sendMessage(const std::string& message, const Value& argument = {});
    // Delivers like sendMessage but returns what went wrong instead of logging it: no receiver,
    // or the first receiver whose argument kind does not match (the others still run). Empty
    // when every receiver ran.
    std::string deliverMessage(const std::string& message, const Value& argument = {});

private:
    friend class Scene;
    friend class SceneBuilder;

    // Runs every receiver; `error` gets the first fault. False when nothing answers.
    bool deliver(const std::string& message, const Value& argument, std::string& error);
    void updateActiveInHierarchy(bool parentActive);
    // The three passes of waking a freshly built tree (Scene::activateNewObjects): mark the
    // tree active without running hooks, then `awake`, then `onEnable`, each on this object.
    void markActiveInHierarchy(bool parentActive);
    void wakeComponents();
    void enableComponents();
    void bumpPose();
    // Forgets the world pose worked out for this object and its children.
    void forgetWorldPose();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    // What a frame reads of most objects comes first, in the cache line it shares with the
    // object's start: the scene, the parent, the flags, the world position and the layer; then
    // the rest of the pose, then the lists.
    Scene* scene_;
    Object* parent_ = nullptr;
    uint32_t poseVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // false until the scene activates the object
    // The world pose as last worked out through the parents, until this object or a parent
    // moves: reading it costs one look instead of a walk up the hierarchy.
    mutable bool positionKnown_ = false;
    mutable bool rotationKnown_ = false;
    mutable Vec3 worldPosition_{0.0f};
    int layer_ = 0;
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    int32_t sceneIndex_ = -1;
    int32_t rootSlot_ = -1; // place in the scene's root list, -1 when not a root
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Object*> children_;
    int32_t tagSlot_ = -1; // place in the scene's list of its tag, -1 when untagged
    bool built_ = false;   // the builder has finished; activation may run hooks
    bool destroying_ = false;
    uint64_t siblingSerial_ = 0; // rises with the place among its siblings (or the roots)
    double destroyAt_ = -1.0;    // game time of a delayed destruction, -1 none
    uint64_t destroyOrder_ = 0;  // when the delayed destruction was first asked for
    std::string name_;
    std::string tag_ = "Untagged";
};

template <class T>
T* Object::getComponent() const {
    for (const auto& c : components_)
        if (!c->removed_)
            if (auto t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <class T>
void Object::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_)
        return;
    for (const auto& c : components_) {
        if (c->removed_)
            continue;
        if (auto t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly)
                return;
        }
    }
    for (Object* child : children_) {
        child->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

} // namespace ts

#include "engine/TypeRegistry.h"

namespace ts {
template <class T>
T* Object::addComponent() {
    return static_cast<T*>(addComponent(ComponentRegistry::Get().typeOf<T>()));
}
} // namespace ts
