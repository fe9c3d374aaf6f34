#pragma once
// The base of every behaviour attached to a scene object.
//
// Moments, in the order the engine calls them:
//   created      the constructor; fields hold their defaults, then the scene file's values
//   awake        once, when the object is first active in the hierarchy (even if disabled)
//   onEnable     each time the component becomes enabled on an active object
//   start        once, before the component's first fixed step or frame
//   fixedUpdate  every physics step (0.02 s of scaled time)
//   update       every frame
//   onGUI        every frame, in the immediate-mode GUI pass
//   contacts     onCollisionEnter, onTriggerEnter, onTriggerExit (after the physics step)
//   pointer      onPointerEnter, onPointerExit, onPointerClick (user interface)
//   onDisable    each time it stops being enabled and active
//   onDestroy    once, when the object or component is destroyed
// Within a moment, parents run before children and components in the order they were added.
// A disabled component, or one on an inactive object, runs no per-frame, physics or GUI code.
// Only components whose class overrides a per-frame hook are visited for it.

#include "engine/Contact.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>

namespace ts {

class ComponentType;
class Engine;
class Object;
class Scene;
class Sequence;

namespace hook {
enum : uint32_t {
    kUpdate = 1u << 0,
    kFixedUpdate = 1u << 1,
    kGui = 1u << 2,
};
}

class Component : public Lifetime {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // --- moments (see the header comment for their order) ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void onGUI() {}
    virtual void onCollisionEnter(const Contact& contact) {}
    virtual void onTriggerEnter(const Contact& contact) {}
    virtual void onTriggerExit(const Contact& contact) {}
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}
    virtual void onPointerClick() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // --- where it lives ---
    Object& object() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;
    const ComponentType& type() const { return *type_; }

    // --- switches ---
    bool enabled() const { return enabled_; }
    // Enables or disables; onEnable / onDisable run when the effective state changes.
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Starts a timed sequence owned by this component. It runs at once up to its first wait.
    void startSequence(Sequence&& sequence);

private:
    friend class Object;
    friend class Scene;

    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false; // onEnable ran and onDisable has not
    bool removed_ = false;       // removal requested
    uint32_t hooks_ = 0;
    uint64_t serial_ = 0;             // order of creation in the scene
    int32_t slots_[3] = {-1, -1, -1}; // index in the scene's per-hook lists
    // Index in the scene's type list of each of its type's kinds; null until the scene lists it
    // and once it has left.
    std::unique_ptr<int32_t[]> typeSlots_;
};

} // namespace ts
