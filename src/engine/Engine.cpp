#include "engine/Engine.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"

#include <algorithm>
#include <cmath>

namespace ts {

SystemRegistry& SystemRegistry::Get() {
    static SystemRegistry registry;
    return registry;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), settings_(config_.settings), random_(config_.seed),
      prefs_(std::make_unique<Prefs>(config_.prefsPath)),
      templates_(std::make_unique<TemplateLibrary>(*this)), screenWidth_(config_.screenWidth),
      screenHeight_(config_.screenHeight),
      safeInsets_(config_.safeInsets.value_or(ScreenInsets{})) {
    std::vector<SystemRegistry::Entry> entries = SystemRegistry::Get().entries();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.priority < b.priority; });
    for (const auto& e : entries) {
        systems_.push_back(e.create(*this));
        systemsByType_[e.type] = systems_.back().get();
    }
}

Engine::~Engine() {
    // The scene goes first: its components may still talk to the systems while they die.
    if (scene_)
        scene_->unload();
    scene_.reset();
    while (!systems_.empty())
        systems_.pop_back();
}

const std::string& Engine::sceneName() const {
    static const std::string none;
    return scene_ ? scene_->name() : none;
}

bool Engine::IsValidSceneName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string Engine::loadScene(const std::string& name) {
    if (!IsValidSceneName(name))
        return "scene name '" + name + "' is not a plain scene name";
    if (inFrame_) {
        // The running scene's objects are being iterated: switch once the frame is over.
        requestLoadScene(name);
        return {};
    }
    auto next = std::make_unique<Scene>(*this, name);
    std::vector<Object*> roots;
    const std::string error = SceneBuilder(*this, *next).buildScene(name, roots);
    if (!error.empty())
        return error;
    // The old scene ends (its objects' onDestroy run, while it is still the engine's scene)
    // before the new one wakes.
    if (scene_)
        scene_->unload();
    scene_ = std::move(next);
    for (auto& s : systems_)
        s->sceneLoaded(*scene_);
    scene_->activateNewObjects(roots);
    // Every component starts before the first frame; a load asked for by a start waits for
    // the end of that frame, as one asked for during a frame does.
    inFrame_ = true;
    scene_->runStarts();
    inFrame_ = false;
    requestedLoadError_.clear();
    Log::Info("scene '" + name + "' loaded");
    return {};
}

void Engine::runFixedSteps() {
    // A small tolerance keeps a 1/60 s frame from drifting a step late through rounding.
    constexpr double kEpsilon = 1e-7;
    time_.fixedAccumulator += time_.deltaTime;
    while (scene_ && time_.timeScale > 0.0f &&
           time_.fixedAccumulator + kEpsilon >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        scene_->runFixedUpdate();
    }
}

void Engine::applySceneRequest() {
    if (pendingScene_.empty())
        return;
    const std::string name = pendingScene_;
    pendingScene_.clear();
    const std::string error = loadScene(name);
    if (!error.empty()) {
        requestedLoadError_ = error;
        Log::Error("cannot load scene: " + error);
    }
}

void Engine::setTimeScale(float scale) {
    time_.timeScale = scale > 0.0f ? scale : 0.0f;
}

void Engine::runFrame(float unscaledDelta) {
    const float unscaled = std::isfinite(unscaledDelta)
                               ? std::clamp(unscaledDelta, 0.0f, time_.maximumDeltaTime)
                               : 0.0f;
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    for (auto& s : systems_)
        s->beginFrame();
    inFrame_ = true;
    if (scene_) {
        runFixedSteps();
        scene_->runUpdate();
        scene_->runSequences();
        for (auto& s : systems_)
            s->beginGui();
        scene_->runGui();
        for (auto& s : systems_)
            s->endGui();
        scene_->endFrame();
    }
    inFrame_ = false;
    applySceneRequest();
    for (auto& s : systems_)
        s->endFrame();
}

} // namespace ts
