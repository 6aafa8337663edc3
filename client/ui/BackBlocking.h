#pragma once
#include "client/ui/SceneSingleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

class Popup;

// The full-screen backdrop under the top popup: tinted by that popup, it takes every touch
// meant for what lies beneath, and a click on it may close the popup.
class BackBlocking final : public SceneSingleton<BackBlocking>, public engine::PointerClickHandler {
public:
    engine::Image* image = nullptr;

    void SetBackBlock(const Popup& popup);
    void OnClickBackBlock();
    void OnPointerClick(engine::PointerEventData&) override { OnClickBackBlock(); }

protected:
    void Awake() override { image = GetComponent<engine::Image>(); }
};
