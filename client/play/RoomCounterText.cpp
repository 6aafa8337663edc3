/*
 * Polls the match state each frame and writes the one value picked by kind into the Text beside
 * it; with no label or no match the text stays as it was.
 */
#include "client/play/RoomCounterText.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

void RoomCounterText::Update() {
    auto* label = GetComponent<engine::Text>();
    if (!label || !match) return;
    switch (kind) {
        case Kind::BingoLeft: {
            // The cast drops the fraction: 12.7 reads 12.
            label->text = std::to_string(static_cast<int>(match->remainBingo));
            const bool red = match->currentGameState != GameState::Ready && match->remainBingo <= redAtOrBelow;
            label->SetColor(red ? engine::Color{235, 52, 64, 255} : engine::Color{255, 255, 255, 255});
            break;
        }
        case Kind::Players: label->text = std::to_string(match->player); break;
        case Kind::Cards: label->text = std::to_string(match->card); break;
    }
}
