#pragma once
#include "client/ui/Popup.h"

// The notice for a failed or refused server request. Closing it returns to the title scene,
// which signs in again.
class PopupNetworkDisconnected final : public Popup {
public:
    // Opens the notice; the network layer's connection-lost hook calls this.
    static Popup* Show();

    void OnPopupShow() override;
    void OnPopupClose() override;
};
