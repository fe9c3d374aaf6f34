#pragma once
// The user-interface and input system: at the start of every frame (after the window's event
// pump) it turns the platform's raw input into the game's: the emulated tilt, pointer presses,
// hover and scripted clicks on the panels, and the menu focus. In the GUI pass it draws the
// canvases first (components' onGUI drawing lands on top of them) and the focus frame last.

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/FocusNavigator.h"
#include "ui/TiltEmulation.h"
#include "ui/UiPointer.h"

namespace ts {

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // The engine's UI system.
    static UiSystem& Of(Engine& engine);

    // --- frame ---
    // Tilt, pointer and focus for this frame's input.
    void beginFrame() override;
    // Draws every shown canvas (runs after the Gui system has started the draw list).
    void beginGui() override;
    // Draws the focus frame over everything.
    void endGui() override;
    // A new scene: presses, hover and focus start afresh.
    void sceneLoaded(Scene& scene) override;

    // --- queries ---
    // True while the finger (-1: the mouse) belongs to the UI, not to the touch zones.
    bool fingerClaimed(long fingerId) const { return pointer_.claims(fingerId); }
    // True while an enabled touch-control layer with zones is on a shown object (in flight).
    bool touchControlsActive() const;
    // A page that reads the arrow keys, Tab, Return and the d-pad itself (the touch-layout
    // editor): while it is shown the menu focus neither moves nor presses a button.
    void setKeyPage(Object* page) { keyPage_ = Ref<Object>(page); }
    TiltEmulation& tilt() { return tilt_; }
    const FocusNavigator& focus() const { return focus_; }

private:
    Engine& engine_;
    TiltEmulation tilt_;
    UiPointer pointer_;
    FocusNavigator focus_;
    Ref<Object> keyPage_;
};

} // namespace ts
