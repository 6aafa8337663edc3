#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"

// The shared tooltip: a title and a description on a bubble that points at its anchor from
// below (dir -1) or from above (any other dir). A touch on it hides it.
class CommonToolTip final : public engine::Component, public engine::PointerDownHandler {
public:
    static constexpr float extraHeight = 140;  // the bubble around the description

    engine::RectTransform* RT = nullptr;
    engine::Text* textTitle = nullptr;
    engine::Text* textDesc = nullptr;
    engine::Image* imageBg = nullptr;

    // The built-in look: bubble, title and description.
    static engine::Template Template();

    void SetText(const std::string& title, const std::string& desc, int dir);
    void OnPointerDown(engine::PointerEventData&) override;

protected:
    void Awake() override { RT = &GetTransform(); }
};
