/*
 * Edits a UTF-8 string from key events and writes it to the label; it is an input handler just
 * between OnEnable and OnDisable.
 */
#include "client/ui/TextEntry.h"

#include "engine/Engine.h"

void TextEntry::SetValue(std::string value) {
    _value = std::move(value);
    Show();
}

void TextEntry::OnKey(const engine::KeyEvent& key) {
    if (!key.down) return;
    if (key.key == engine::KeyCode::Backspace && !_value.empty()) {
        // Steps back over continuation bytes to the lead byte: in "aé", 3 bytes, end goes from 2
        // to 1 and "a" is left.
        std::size_t end = _value.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(_value[end]) & 0xC0) == 0x80) --end;
        _value.erase(end);
    } else if (key.key == engine::KeyCode::Enter) {
        // The callback gets a reference to _value, so it must copy the text before calling
        // SetValue.
        if (onSubmit) onSubmit(_value);
        return;
    } else if (!key.text.empty() && _value.size() + key.text.size() <= maxBytes) {
        _value += key.text;
    }
    Show();
}

void TextEntry::OnEnable() {
    GetEngine().AddInputHandler(*this);
    Show();
}

void TextEntry::OnDisable() { GetEngine().RemoveInputHandler(*this); }

void TextEntry::Show() {
    if (!label) return;
    label->text = _value.empty() ? placeholder : _value + "|";
}
