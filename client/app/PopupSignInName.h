#pragma once
#include <functional>
#include <optional>
#include <string>

#include "client/ui/Popup.h"
#include "client/ui/TextEntry.h"

// The name dialog of the social sign-in kept on this device: OK (or Enter) gives the typed
// name, Cancel, the back key or a tap beside the dialog gives none. It answers exactly once.
class PopupSignInName final : public Popup {
public:
    using Answer = std::function<void(std::optional<std::string>)>;

    TextEntry* entry = nullptr;

    // Opens the dialog; without a popup layer the answer is none, at once.
    static void Ask(Answer answer);

    void Submit();
    void OnPopupClose() override;  // cancels unless OK closed it

private:
    void Finish(std::optional<std::string> name);
    Answer _answer;
};
