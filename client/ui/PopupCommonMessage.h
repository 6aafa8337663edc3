#pragma once
#include <string>

#include "client/ui/Popup.h"
#include "engine/ui/Text.h"

// A notice with a title and a message.
class PopupCommonMessage final : public Popup {
public:
    engine::Text* titleText = nullptr;
    engine::Text* descText = nullptr;

    void SetPopup(const std::string& title, const std::string& desc) {
        if (titleText) titleText->text = title;
        if (descText) descText->text = desc;
    }
};
