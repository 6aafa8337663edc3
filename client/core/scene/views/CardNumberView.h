#pragma once
#include <string>

#include "client/core/rules/events/args/CardNumberFailedEventArgs.h"
#include "client/core/rules/events/args/CardNumberMarkedEventArgs.h"
#include "client/core/rules/models/BingoLetter.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/base/Event.h"
#include "engine/base/Handle.h"
#include "engine/ui/Button.h"

namespace Tarsel::Code::Infrastructure::Views {

class BingoCardView;

// One cell of a card on screen; its rules live in the card's model.
class CardNumberView final : public engine::Component {
public:
    engine::Event<Events::Args::CardNumberFailedEventArgs> Failed;
    engine::Event<Events::Args::CardNumberMarkedEventArgs> Marked;

    // Effects shown on the cell, kept to be given back.
    engine::Handle<engine::GameObject> successMark, bingoMark, item, endMark;

    // Throws std::logic_error on a second call.
    void Initialize(BingoCardView& card, Models::BingoLetter columnLetter, int verticalIndex, int number);
    // The touch on the cell's button.
    void Clicked();
    void EnableInput() { SetInteractable(true); }
    void DisableInput() { SetInteractable(false); }
    bool IsInteractable() const { return _interactable; }

    int GetNumber() const { return _number; }
    int Row() const { return _verticalIndex; }
    int Column() const { return static_cast<int>(_columnLetter); }
    const std::string& Text() const { return _text; }
    engine::GameObject* GetMarkingLayer();
    engine::GameObject* GetItemLayer();

private:
    void SetInteractable(bool interactable);
    void OnButtonClick(engine::Object& sender, const engine::ButtonClick& click);

    engine::Handle<BingoCardView> _card;
    Models::BingoLetter _columnLetter = Models::BingoLetter::B;
    int _verticalIndex = 0;
    int _number = 0;
    std::string _text;
    bool _initialized = false;
    bool _interactable = true;
    engine::Handle<engine::GameObject> _markingLayer, _itemLayer;
};

}  // namespace Tarsel::Code::Infrastructure::Views
