#pragma once
#include <functional>

#include "engine/Component.h"
#include "platform/AppStore.h"

// The sandbox store's payment sheet over everything in the game's own look: the product, its
// price, Buy and Cancel. It answers once and goes.
class StoreConfirmView final : public engine::Component {
public:
    static constexpr int sortingOrder = 55;  // above popups and the loading indicator, below an ad

    // The sandbox store's presenter.
    static void Present(const platform::StoreProduct& product, std::function<void(bool buy)> answer);
    // The sheet on screen, or null.
    static StoreConfirmView* Current();

    void Answer(bool buy);

private:
    std::function<void(bool)> _answer;
    bool _answered = false;
};
