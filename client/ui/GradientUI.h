#pragma once
#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/ui/Text.h"

// Colours the text on its object from topColor at the top of each line to bottomColor at its
// bottom. The renderer draws a text run in one colour, so the run is drawn in horizontal bands,
// each clipped and coloured by its height in the line.
class GradientUI final : public engine::Component {
public:
    static constexpr int bands = 8;

    engine::Color bottomColor{0, 0, 0, 255};
    float Offset = 0.5f;  // raising it moves the bottom colour towards the top one
    engine::Color topColor{255, 255, 255, 255};

    void ChangeColor(engine::Color top, engine::Color bottom);
    // The colours of a line's top and bottom edges after the offset.
    engine::Color TopEdge() const;
    engine::Color BottomEdge() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRender(engine::RenderContext& ctx) override;

private:
    engine::Text* _text = nullptr;
    std::uint8_t _textAlpha = 255;
};
