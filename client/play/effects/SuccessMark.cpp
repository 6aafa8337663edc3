/*
 * Readies a mark each time it is enabled and dresses it for its cell in SetImage. SetImage has to
 * follow the enabling, because OnEnable clears the number.
 */
#include "client/play/effects/SuccessMark.h"

#include <string>

#include "client/core/scene/views/MatchLook.h"
#include "client/core/scene/views/SpriteSource.h"
#include "engine/GameObject.h"

using Tarsel::Code::Infrastructure::Views::MatchLook;
using Tarsel::Code::Infrastructure::Views::SpriteSource;

void SuccessMark::OnEnable() {
    if (!image) image = GetComponent<engine::Image>();
    if (!numberText) numberText = GetComponentInChildren<engine::Text>(true);
    TweenEffect::OnEnable();
    if (auto* i = image.Get()) i->SetColor({255, 255, 255, 255});
    if (auto* t = numberText.Get()) t->text.clear();
}

// SetImage(false, 42, true) gives "bingoSpr", the text "42" and the bingo outline; a centre cell
// gets a free picture and no number.
void SuccessMark::SetImage(bool isCenter, int number, bool isBingo) {
    if (auto* i = image.Get())
        i->sprite = SpriteSource::Get(isCenter ? (isBingo ? "freeBingoSpr" : "freeMarkSpr")
                                               : (isBingo ? "bingoSpr" : "markSpr"));
    if (auto* t = numberText.Get()) {
        t->text = isCenter ? "" : std::to_string(number);
        t->outlineColor = isBingo ? MatchLook::bingoOutline : MatchLook::markOutline;
    }
}
