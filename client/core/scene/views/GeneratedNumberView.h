#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace Tarsel::Code::Infrastructure::Views {

// One cell of the 75-number board: its number and the colour of its state, drawn with the
// board picture of that state (off, lit, green, red) when the pictures are there, else as
// the plain colour.
class GeneratedNumberView final : public engine::Component {
public:
    static constexpr engine::Color Idle{52, 68, 126, 255};
    static constexpr engine::Color Called{255, 235, 4, 255};  // yellow
    static constexpr engine::Color Green{0, 255, 0, 255};
    static constexpr engine::Color Red{255, 0, 0, 255};
    static constexpr engine::Color LabelIdle{200, 212, 255, 255};
    static constexpr engine::Color LabelLit{255, 255, 255, 255};

    void SetNumber(int number);
    void SetColor(engine::Color color);

    int Number() const { return _number; }
    const std::string& Text() const { return _text; }
    engine::Color Color() const { return _color; }
    engine::Color LabelColor() const { return _labelColor; }

private:
    void Show();

    int _number = 0;
    std::string _text;
    engine::Color _color = Idle;
    engine::Color _labelColor = LabelIdle;
};

}  // namespace Tarsel::Code::Infrastructure::Views
