/*
 * Holds the tag strings that the scene builder puts on core objects with SetTag, in one place so
 * that code setting a tag and code looking for it can share one spelling.
 */
#pragma once

namespace Tarsel::Code::Infrastructure {

// Tags carried by the match scene's core objects.
struct Tags {
    static constexpr const char* BingoBallsSourceTag = "BingoBallsSource";
    static constexpr const char* CardsLayoutManagerTag = "CardsLayoutManager";
    static constexpr const char* BingoCardsFactoryTag = "BingoCardsFactory";
    static constexpr const char* DialogManagerTag = "DialogManager";
    static constexpr const char* GeneratedNumberManagerTag = "GeneratedNumbersManager";
    static constexpr const char* ItemGaugeViewControllerTag = "ItemGaugeViewController";
};

}  // namespace Tarsel::Code::Infrastructure
