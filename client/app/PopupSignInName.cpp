/*
 * Carries one pending answer from Ask to Finish, which Submit and a plain close both go through.
 */
#include "client/app/PopupSignInName.h"

#include "client/ui/PopupManager.h"

void PopupSignInName::Ask(Answer answer) {
    auto* popups = PopupManager::Registered();
    auto* popup = popups ? dynamic_cast<PopupSignInName*>(popups->Open(PopupType::PopupSignInName)) : nullptr;
    if (!popup) {
        answer(std::nullopt);
        return;
    }
    popup->_answer = std::move(answer);
    if (popup->entry) popup->entry->SetValue("");
}

void PopupSignInName::Submit() { Finish(entry ? entry->Value() : std::string()); }

void PopupSignInName::OnPopupClose() { Finish(std::nullopt); }

void PopupSignInName::Finish(std::optional<std::string> name) {
    // Taken out before the base class closes the popup, so a second Finish finds nothing to call
    // and the answer goes out once.
    auto answer = std::move(_answer);
    _answer = nullptr;
    Popup::OnPopupClose();
    if (answer) answer(std::move(name));
}
