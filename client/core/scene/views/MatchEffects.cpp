/*
 * Builds each effect as new objects under the given parent and destroys them when they are done,
 * with no pool. Marks, end marks and items stay until GiveBack, while bursts, flashes, texts and
 * flying pictures run on tweens that destroy them. A mark is made in two steps: ShowIdleEffect
 * creates it with an empty number, then SetMarkImage picks its picture and text. The helpers above
 * the public methods share the sizing, picture and tween code.
 */
#include "client/core/scene/views/MatchEffects.h"

#include <string>

#include "client/core/scene/views/MatchLook.h"
#include "client/core/scene/views/SpriteSource.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarsel::Code::Infrastructure::Views {

namespace {

using engine::GameObject;

// Anchors on the parent's opposite corners with no extra size make the child cover the parent
// exactly, whatever its size.
GameObject& Filling(GameObject& parent, const std::string& name) {
    GameObject& object = parent.AddChild(name);
    auto& t = object.GetTransform();
    t.SetAnchors({0, 0}, {1, 1});
    t.SetSizeDelta({0, 0});
    t.SetAnchoredPosition({0, 0});
    return object;
}

// Leaves the anchors at their defaults, so the position is relative to those.
GameObject& Sized(GameObject& parent, const std::string& name, engine::Vec2 position, engine::Vec2 size) {
    GameObject& object = parent.AddChild(name);
    object.GetTransform().SetAnchoredPosition(position);
    object.GetTransform().SetSizeDelta(size);
    return object;
}

engine::Image& Picture(GameObject& object, std::string_view sprite) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = SpriteSource::Get(sprite);
    image.preserveAspect = true;
    // Effects lie over the cells, so the picture must not take touches meant for the button below.
    image.raycastTarget = false;
    return image;
}

// The picture of an item kind, by the item it stands for.
const char* ItemSprite(IdleEffectType kind) {
    // Item and marked kinds of one item share a picture. The default serves the instant win kinds
    // and also catches any kind not listed.
    switch (kind) {
        case IdleEffectType::ItemPuzzle: case IdleEffectType::MarkedPuzzle: return "item_Puzzle";
        case IdleEffectType::ItemExp: case IdleEffectType::MarkedExp: return "item_Exp";
        case IdleEffectType::ItemChest: case IdleEffectType::MarkedChest: case IdleEffectType::ChestGet: return "item_Chest";
        case IdleEffectType::ItemDoubleXP: case IdleEffectType::MarkedDoubleXP: return "item_DoubleXP";
        case IdleEffectType::ItemDoubleCoin: case IdleEffectType::MarkedDoubleCoin: return "item_DoubleCoin";
        case IdleEffectType::ItemMoneySquare: case IdleEffectType::MarkedMoneySquare: return "item_MoneySquare";
        case IdleEffectType::MarkedFreeDaub: return "item_FreeDaub";
        case IdleEffectType::MarkedDoubleDaub: return "item_DoubleDaub";
        default: return "item_InstantWin";
    }
}

// As above, a kind not listed gets the instant win picture.
const char* FlyingSprite(FlyingEffectType kind) {
    switch (kind) {
        case FlyingEffectType::FlyingSuccess: return "markSpr";
        case FlyingEffectType::FlyingItemPuzzle: case FlyingEffectType::PuzzleLoop: return "item_Puzzle";
        case FlyingEffectType::FlyingItemExp: return "item_Exp";
        case FlyingEffectType::FlyingItemChest: return "item_Chest";
        case FlyingEffectType::FlyingItemDoubleXP: return "item_DoubleXP";
        case FlyingEffectType::FlyingItemDoubleCoin: return "item_DoubleCoin";
        case FlyingEffectType::FlyingItemMoneySquare: return "item_MoneySquare";
        default: return "item_InstantWin";
    }
}

// Marks pop a little when they land, so a daub reads as an answer to the touch.
void Pulse(GameObject& object) {
    // The steps run one after the other: 0.3 s up to 1.2 and 0.3 s back to 1, so 0.6 s in all.
    engine::Tweens::NewSequence(&object)
        .Append(engine::Tweens::Scale(object, 1.2f, 0.3f))
        .Append(engine::Tweens::Scale(object, 1.0f, 0.3f));
}

// Removes an effect that is only there for a moment.
void FadeAway(GameObject& object, float delay) {
    GameObject* target = &object;
    // The tween changes nothing and serves only as a timer; any visible fading is up to the
    // caller, as in Flash.
    engine::Tweens::Value<float>(target, 0, 1, delay, [](float) {}).OnComplete([target] { engine::Destroy(*target); });
}

GameObject& Mark(GameObject& parent) {
    GameObject& mark = Filling(parent, "Mark");
    Picture(mark, "markSpr");
    // SetMarkImage looks this child up by the name "Number", so the two must match. Its text stays
    // empty until then.
    auto& number = Filling(mark, "Number").AddComponent<engine::Text>();
    MatchLook::NumberStyle(number, MatchLook::cellFontSize);
    number.SetColor(MatchLook::markNumber);
    number.outlineColor = MatchLook::markOutline;
    number.outlineWidth = 2;
    Pulse(mark);
    return mark;
}

// A called number left undaubed: the missed face, the number still readable, a cross in the corner.
GameObject& EndMark(GameObject& parent) {
    GameObject& mark = Filling(parent, "EndMark");
    // Aspect is given up here so the missed face covers the whole cell.
    Picture(mark, "card_cell_missed").preserveAspect = false;
    // The parent is the cell's marking layer, so the cell is one level up and its label is the
    // child "Text". If any of these is absent, the number stays blank.
    const GameObject* cell = parent.Parent();
    const GameObject* labelObject = cell ? cell->Find("Text") : nullptr;
    const auto* label = labelObject ? labelObject->GetComponent<engine::Text>() : nullptr;
    auto& number = Filling(mark, "Number").AddComponent<engine::Text>();
    MatchLook::NumberStyle(number, MatchLook::cellFontSize);
    number.SetColor(MatchLook::missedNumber);
    if (label) number.text = label->text;
    GameObject& badge = mark.AddChild("Miss");
    auto& t = badge.GetTransform();
    t.SetAnchors({1, 1}, {1, 1});
    // Measured from the top right corner. With a centred pivot and a size of 40, say, the centre
    // lies 14 inside the corner and the edges stick out by 6.
    t.SetAnchoredPosition({-MatchEffects::missBadgeSize / 2 + 6, -MatchEffects::missBadgeSize / 2 + 6});
    t.SetSizeDelta({MatchEffects::missBadgeSize, MatchEffects::missBadgeSize});
    Picture(badge, "resultMiss");
    Pulse(mark);
    return mark;
}

// An item lying on a cell sits in its lower corner, leaving the number to be read.
GameObject& Item(GameObject& parent, IdleEffectType kind) {
    GameObject& item = parent.AddChild("Item");
    auto& t = item.GetTransform();
    t.SetAnchors({1, 0}, {1, 0});
    // Measured from the lower right corner: a size of 40, say, gives (-16, 16), so with a centred
    // pivot the edges pass the corner by 4.
    t.SetAnchoredPosition({-MatchEffects::itemSize / 2 + 4, MatchEffects::itemSize / 2 - 4});
    t.SetSizeDelta({MatchEffects::itemSize, MatchEffects::itemSize});
    Picture(item, ItemSprite(kind));
    Pulse(item);
    return item;
}

GameObject& Burst(GameObject& parent, IdleEffectType kind) {
    // Needs Bingo1 to Bingo5 to have consecutive values: Bingo3 gives 3, the name "Bingo3" and the
    // text "x3". A single bingo shows no count.
    int bingos = static_cast<int>(kind) - static_cast<int>(IdleEffectType::Bingo1) + 1;
    GameObject& burst = Sized(parent, std::string("Bingo").append(std::to_string(bingos)), {0, -260},
                              {MatchEffects::burstSize, MatchEffects::burstSize});
    Picture(burst, "effect_bingo");
    if (bingos > 1) {
        auto& count = Sized(burst, "Count", {0, -110}, {200, 60}).AddComponent<engine::Text>();
        MatchLook::NumberStyle(count, 52);
        count.text = std::string("x").append(std::to_string(bingos));
        count.SetColor({255, 255, 255, 255});
        count.outlineColor = MatchLook::headerOutline;
        count.outlineWidth = 3;
    }
    // Starts small so the tween has room to grow; OutBack overshoots full size slightly before
    // settling.
    burst.GetTransform().SetLocalScale(0.2f);
    engine::Tweens::Scale(burst, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    FadeAway(burst, 2);
    return burst;
}

// Something that shows for a moment over the cell: the item it paid, growing and fading.
GameObject& Flash(GameObject& parent, const char* sprite, float delay) {
    // Scaling, fading and removal share one delay, so the picture reaches 1.4 times its size and
    // zero alpha as it is destroyed.
    GameObject& flash = Filling(parent, "Flash");
    auto& image = Picture(flash, sprite);
    engine::Tweens::Scale(flash, 1.4f, delay);
    engine::Tweens::Fade(flash, [&image] { return image.Alpha(); }, [&image](float a) { image.SetAlpha(a); }, 0, delay);
    FadeAway(flash, delay);
    return flash;
}

}  // namespace

// Each branch returns a live object, never null. Flashes last 1, 2 or 5 seconds and bursts 2, so a
// caller that keeps one needs a handle that can tell when it is gone. Marked kinds reach the
// default and flash their item's picture.
engine::GameObject* MatchEffects::ShowIdleEffect(IdleEffectType kind, engine::GameObject& parent) {
    switch (kind) {
        case IdleEffectType::SuccessMark:
        case IdleEffectType::BingoMark: return &Mark(parent);
        case IdleEffectType::EndMark: return &EndMark(parent);
        case IdleEffectType::ItemPuzzle: case IdleEffectType::ItemExp: case IdleEffectType::ItemChest:
        case IdleEffectType::ItemDoubleXP: case IdleEffectType::ItemDoubleCoin: case IdleEffectType::ItemInstantWin:
        case IdleEffectType::ItemMoneySquare: return &Item(parent, kind);
        case IdleEffectType::Bingo1: case IdleEffectType::Bingo2: case IdleEffectType::Bingo3:
        case IdleEffectType::Bingo4: case IdleEffectType::Bingo5: return &Burst(parent, kind);
        case IdleEffectType::FailMark: return &Flash(parent, "resultMiss", 1);
        case IdleEffectType::ChestGet: return &Flash(parent, "item_Chest", 5);
        case IdleEffectType::ReadyGo: return &Flash(parent, "effect_go", 2);
        case IdleEffectType::PuzzleStart: case IdleEffectType::PuzzleEnd: return &Flash(parent, "item_Puzzle", 2);
        default: return &Flash(parent, ItemSprite(kind), 2);
    }
}

void MatchEffects::ShowTextEffect(TextEffectType kind, engine::GameObject& parent, const std::string& text) {
    GameObject& object = Sized(parent, "TextEffect", {0, 0}, {220, 60});
    auto& label = object.AddComponent<engine::Text>();
    MatchLook::NumberStyle(label, 40);
    label.text = text;
    // Keeps the text on one line even if it is wider than the 220 box.
    label.wrap = false;
    label.SetColor(kind == TextEffectType::Fail ? MatchLook::failText : engine::Color{255, 255, 255, 255});
    label.outlineColor = {255, 255, 255, 255};
    label.outlineWidth = 3;
    if (kind == TextEffectType::Fail) label.outlineColor = {80, 10, 20, 255};
    // Fades in, holds, fades out while it rises a little: 1.6 s in all.
    label.SetAlpha(0);
    // The tweens run on after this method returns; their lambdas refer to the label component
    // itself, which lives until the last callback destroys the object.
    auto fade = [&label](float alpha, float duration) {
        return engine::Tweens::Fade(label.GetGameObject(), [&label] { return label.Alpha(); },
                                    [&label](float a) { label.SetAlpha(a); }, alpha, duration);
    };
    engine::Tweens::NewSequence(&object).Append(fade(1, 0.1f)).AppendInterval(1).Append(fade(0, 0.5f)).AppendCallback([&object] {
        engine::Destroy(object);
    });
    // The rise starts at 0.02 s and ends at 1.02 s, just before the fade-out begins at 1.1 s.
    engine::Tweens::AnchorMoveY(object, 20, 1).SetDelay(0.02f);
}

// The destination is a world position, so Move is used instead of an anchored move. The picture
// stays a child of the parent during the flight.
void MatchEffects::ShowFlyingEffect(FlyingEffectType kind, engine::GameObject& parent, engine::Vec2 destination,
                                    float flyingTime) {
    GameObject& object = Sized(parent, "Flying", {0, 0}, {itemSize, itemSize});
    Picture(object, FlyingSprite(kind));
    GameObject* target = &object;
    engine::Tweens::Move(object, destination, flyingTime).OnComplete([target] { engine::Destroy(*target); });
}

// Two flags pick one of four pictures: a bingo off the centre gets "bingoSpr", a plain daub on the
// centre "freeMarkSpr". The centre's number is blanked, as its picture stands in for it.
void MatchEffects::SetMarkImage(engine::GameObject& mark, bool isCenter, int number, bool isBingo) {
    if (auto* image = mark.GetComponent<engine::Image>())
        image->sprite = SpriteSource::Get(isCenter ? (isBingo ? "freeBingoSpr" : "freeMarkSpr") : (isBingo ? "bingoSpr" : "markSpr"));
    if (auto* numberObject = mark.Find("Number"))
        if (auto* text = numberObject->GetComponent<engine::Text>()) {
            text->text = isCenter ? "" : std::to_string(number);
            text->outlineColor = isBingo ? MatchLook::bingoOutline : MatchLook::markOutline;
        }
}

void MatchEffects::GiveBack(engine::GameObject& effect) { engine::Destroy(effect); }

}  // namespace Tarsel::Code::Infrastructure::Views
