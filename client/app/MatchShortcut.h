#pragma once
#include "engine/Component.h"

// Straight into a match, for looking at it and measuring it: fetches the tables, signs in as
// a guest and opens the match on `cards` cards, skipping the title and the lobby.
class MatchShortcut final : public engine::Component {
public:
    int cards = 1;
    bool autoplay = false;  // daub every called number, with an AutoDauber

protected:
    void Start() override;

private:
    void SignIn();
    void OpenMatch();
};
