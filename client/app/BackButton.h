#pragma once
#include "client/ui/ButtonBase.h"

// Leaves a screen for the lobby.
class BackButton final : public ButtonBase {
public:
    void OnClick() override;
};
