#pragma once
// A fixture with one engine on a 720 x 1280 screen and the UI services on a persistent object,
// with helpers to touch the screen and press the back key.
#include <gtest/gtest.h>

#include "client/ui/ObjectGenerator.h"
#include "client/ui/PopupList.h"
#include "client/ui/PopupManager.h"
#include "client/ui/SoundManager.h"
#include "client/ui/UIManager.h"
#include "client/ui/UiServices.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"

namespace uitest {

class UiServices : public testing::Test {
protected:
    UiServices() {
        engine.SetScreenSize({720, 1280});
        services = &engine.PersistentScene().CreateObject("Services");
        services->AddComponent<engine::EventSystem>();
        AddUiServices(*services);
        engine.StepFrames(1);
    }

    PopupManager& Popups() { return PopupManager::Instance(); }

    void Tap(engine::Vec2 at) {
        engine.PushPointer({engine::PointerPhase::Down, 0, at});
        engine.PushPointer({engine::PointerPhase::Up, 0, at});
        engine.StepFrames(1);
    }
    void PressBack() {
        engine.PushKey({engine::KeyCode::Back, true});
        engine.PushKey({engine::KeyCode::Back, false});
        engine.StepFrames(1);
    }

    engine::Engine engine;
    engine::GameObject* services = nullptr;
};

// A root canvas at the reference size, as the scenes make them.
inline engine::GameObject& AddCanvas(engine::Scene& scene, const char* name) {
    auto& canvas = scene.CreateObject(name);
    canvas.AddComponent<engine::CanvasScaler>();
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::GraphicRaycaster>();
    return canvas;
}

}  // namespace uitest
