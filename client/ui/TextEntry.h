#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/InputHandler.h"
#include "engine/ui/Text.h"

// A one-line text field: takes what is typed while it is enabled, shows it with a caret, and
// hands it over on Enter. Backspace takes off the last character, not the last byte.
class TextEntry final : public engine::Component, public engine::InputHandler {
public:
    engine::Text* label = nullptr;
    std::string placeholder;
    std::size_t maxBytes = 24;
    std::function<void(const std::string&)> onSubmit;

    const std::string& Value() const { return _value; }
    void SetValue(std::string value);
    void OnKey(const engine::KeyEvent& key) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    std::string _value;
};
