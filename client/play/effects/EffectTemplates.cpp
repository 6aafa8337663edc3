/*
 * Builds the templates that the match's effects are made from. Idle, Flying and Text each return a
 * list of named builders; a builder gets a root object and puts pictures, numbers and behaviours
 * on it. The idle kinds go through BuildIdle, which sends each one to a small builder for marks,
 * items, bursts or flashes. Position in a list, number in the name and enum value must stay equal.
 * The behaviours restart their look in OnEnable, because pooled objects are shown again and again.
 */
#include "client/play/effects/EffectTemplates.h"

#include <string>

#include "client/core/scene/views/MatchLook.h"
#include "client/core/scene/views/SpriteSource.h"
#include "client/match/FlyingEffectType.h"
#include "client/match/IdleEffectType.h"
#include "client/match/TextEffectType.h"
#include "client/play/effects/FadeAwayEffects.h"
#include "client/play/effects/SuccessMark.h"
#include "client/play/effects/TextEffects.h"
#include "client/ui/TweenEffect.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using Tarsel::Code::Infrastructure::Views::MatchLook;
using Tarsel::Code::Infrastructure::Views::SpriteSource;

// Anchors on the parent's opposite corners with no extra size make the rect follow the parent,
// whatever size it has. Returning the object lets a component be added in the same expression.
GameObject& Fill(GameObject& object) {
    auto& t = object.GetTransform();
    t.SetAnchors({0, 0}, {1, 1});
    t.SetSizeDelta({0, 0});
    t.SetAnchoredPosition({0, 0});
    return object;
}

// Leaves the anchors alone: the position counts from whatever anchors the object already has, so a
// caller that needs others, as EndMark does, sets them first.
GameObject& Sized(GameObject& object, engine::Vec2 position, engine::Vec2 size) {
    object.GetTransform().SetAnchoredPosition(position);
    object.GetTransform().SetSizeDelta(size);
    return object;
}

engine::Image& Picture(GameObject& object, std::string_view sprite) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = SpriteSource::Get(sprite);
    image.preserveAspect = true;
    // Effects lie over cells that take touches, so the picture must not catch them itself.
    image.raycastTarget = false;
    return image;
}

// The child's name "Number" is also the key by which MissedNumber finds it; change both together.
engine::Text& CellNumber(GameObject& parent, engine::Color color) {
    auto& number = Fill(parent.AddChild("Number")).AddComponent<engine::Text>();
    MatchLook::NumberStyle(number, MatchLook::cellFontSize);
    number.SetColor(color);
    return number;
}

// The missed mark shows the number of the cell it lies on, whichever cell that is this time.
class MissedNumber final : public TweenEffect {
protected:
    // Climbs from the mark to its layer and on to the cell, then copies the cell's "Text" label.
    // The mark therefore has to hang under its cell before it is enabled. If a step of the climb
    // finds nothing, the number becomes empty, so a reused mark does not keep the number of its
    // previous cell.
    void OnEnable() override {
        TweenEffect::OnEnable();
        const GameObject* layer = GetGameObject().Parent();
        const GameObject* cell = layer ? layer->Parent() : nullptr;
        const GameObject* labelObject = cell ? cell->Find("Text") : nullptr;
        const auto* label = labelObject ? labelObject->GetComponent<engine::Text>() : nullptr;
        auto* own = GetGameObject().Find("Number");
        if (auto* number = own ? own->GetComponent<engine::Text>() : nullptr) number->text = label ? label->text : "";
    }
};

// Pops up from small when shown, so a burst reads as an event.
class PopIn final : public engine::Component {
protected:
    void OnEnable() override {
        // A reused object may still carry a scale tween from its last showing, which would fight
        // the new one.
        engine::Tweens::Kill(GetGameObject());
        GetTransform().SetLocalScale(0.2f);
        // OutBack runs a little past full size before it settles at 1, within 0.3 seconds.
        engine::Tweens::Scale(GetGameObject(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    }
};

// Grows and fades over the life its fade-away behaviour gives it.
class GrowAndFade final : public engine::Component {
protected:
    // Needs both an Image and a fade-away behaviour on the same object and does nothing if one is
    // missing. The tweens last exactly life->delay, so the picture reaches zero alpha as the
    // behaviour hands the object back.
    void OnEnable() override {
        auto& object = GetGameObject();
        auto* image = GetComponent<engine::Image>();
        const auto* life = GetComponent<FadeAwayEffectBase>();
        if (!image || !life) return;
        engine::Tweens::Kill(object);
        // The last showing ended at scale 1.4 and alpha 0; without this reset a reused object
        // would start out invisible.
        GetTransform().SetLocalScale(1.0f);
        image->SetAlpha(1);
        engine::Tweens::Scale(object, 1.4f, life->delay);
        engine::Tweens::Fade(
            object, [image] { return image->Alpha(); }, [image](float a) { image->SetAlpha(a); }, 0, life->delay);
    }
};

// NameOf("IdleEffect", 3) gives "IdleEffect3", so renumbering an enum also renames its templates.
std::string NameOf(const char* family, int kind) { return std::string(family) + std::to_string(kind); }

// The root carries the picture and a child the number. Both handles are stored in SuccessMark,
// which then has no need to search for them; the sprite set here is a start value that SetImage
// replaces.
void Mark(GameObject& root) {
    Fill(root);
    auto& mark = root.AddComponent<SuccessMark>();
    mark.image = engine::Handle<engine::Image>(Picture(root, "markSpr"));
    auto& number = CellNumber(root, MatchLook::markNumber);
    number.outlineColor = MatchLook::markOutline;
    number.outlineWidth = 2;
    mark.numberText = engine::Handle<engine::Text>(number);
}

// A called number left undaubed: the missed face, the number still readable, a cross in the corner.
void EndMark(GameObject& root) {
    Fill(root);
    // The missed face has to cover the whole cell, so it gives up the aspect ratio that Picture
    // keeps.
    Picture(root, "card_cell_missed").preserveAspect = false;
    CellNumber(root, MatchLook::missedNumber);
    GameObject& badge = root.AddChild("Miss");
    auto& t = badge.GetTransform();
    t.SetAnchors({1, 1}, {1, 1});
    // With a centred pivot, -40 / 2 + 6 = -14 puts the badge's centre 14 units inside the top
    // right corner, and its half size of 20 lets it stick out 6 units past both edges.
    const float inset = -EffectTemplates::missBadgeSize / 2 + 6;
    Sized(badge, {inset, inset}, {EffectTemplates::missBadgeSize, EffectTemplates::missBadgeSize});
    Picture(badge, "resultMiss");
    // Comes last, when the "Number" child it looks up already exists.
    root.AddComponent<MissedNumber>();
}

// An item lying on a cell sits in its lower corner, leaving the number to be read.
void Item(GameObject& root, const char* sprite) {
    auto& t = root.GetTransform();
    t.SetAnchors({1, 0}, {1, 0});
    // The pivot matches the anchor, so the square lies wholly inside the lower right corner
    // instead of being centred on it.
    t.SetPivot({1, 0});
    t.SetSizeDelta({EffectTemplates::itemSize, EffectTemplates::itemSize});
    Picture(root, sprite);
    root.AddComponent<TweenEffect>();
}

// The drop and the pop-in belong to the child, so the root's own position and scale stay free for
// whoever places the effect.
void Burst(GameObject& root, int bingos) {
    root.GetTransform().SetSizeDelta({EffectTemplates::burstSize, EffectTemplates::burstSize});
    GameObject& burst = Sized(root.AddChild("Burst"), {0, -EffectTemplates::burstDrop},
                              {EffectTemplates::burstSize, EffectTemplates::burstSize});
    Picture(burst, "effect_bingo");
    burst.AddComponent<PopIn>();
    // A single bingo shows the picture alone; from two on, a count such as "x2" sits in the lower
    // part of the burst, centred 110 units below its middle.
    if (bingos > 1) {
        auto& count = Sized(burst.AddChild("Count"), {0, -110}, {200, 60}).AddComponent<engine::Text>();
        MatchLook::NumberStyle(count, 52);
        count.text = std::string("x").append(std::to_string(bingos));
        count.SetColor({255, 255, 255, 255});
        count.outlineColor = MatchLook::headerOutline;
        count.outlineWidth = 3;
    }
    // Sits on the root because it hands its own object to the pool; on the child it would return
    // only that child.
    root.AddComponent<BingoEffect>();
}

// Something that shows for a moment over the cell or the screen, growing and fading.
template <class Life>
void Flash(GameObject& root, const char* sprite) {
    // Life must derive from FadeAwayEffectBase and is added before GrowAndFade, which looks it up
    // by that base and takes its timing from it.
    Fill(root);
    Picture(root, sprite);
    root.AddComponent<Life>();
    root.AddComponent<GrowAndFade>();
}

// An item and its marked form share one picture. The default serves the instant win, and also
// catches a kind that has no case here, so a new item needs its own line.
const char* ItemSprite(IdleEffectType kind) {
    switch (kind) {
        case IdleEffectType::ItemPuzzle:
        case IdleEffectType::MarkedPuzzle: return "item_Puzzle";
        case IdleEffectType::ItemExp:
        case IdleEffectType::MarkedExp: return "item_Exp";
        case IdleEffectType::ItemChest:
        case IdleEffectType::MarkedChest:
        case IdleEffectType::ChestGet: return "item_Chest";
        case IdleEffectType::ItemDoubleXP:
        case IdleEffectType::MarkedDoubleXP: return "item_DoubleXP";
        case IdleEffectType::ItemDoubleCoin:
        case IdleEffectType::MarkedDoubleCoin: return "item_DoubleCoin";
        case IdleEffectType::ItemMoneySquare:
        case IdleEffectType::MarkedMoneySquare: return "item_MoneySquare";
        case IdleEffectType::MarkedFreeDaub: return "item_FreeDaub";
        case IdleEffectType::MarkedDoubleDaub: return "item_DoubleDaub";
        default: return "item_InstantWin";
    }
}

void BuildIdle(GameObject& root, IdleEffectType kind) {
    switch (kind) {
        case IdleEffectType::SuccessMark:
        // Both kinds get the same object; SetImage later tells a daub from a bingo.
        case IdleEffectType::BingoMark: return Mark(root);
        case IdleEffectType::EndMark: return EndMark(root);
        case IdleEffectType::ItemPuzzle:
        case IdleEffectType::ItemExp:
        case IdleEffectType::ItemChest:
        case IdleEffectType::ItemDoubleXP:
        case IdleEffectType::ItemDoubleCoin:
        case IdleEffectType::ItemInstantWin:
        case IdleEffectType::ItemMoneySquare: return Item(root, ItemSprite(kind));
        case IdleEffectType::Bingo1:
        case IdleEffectType::Bingo2:
        case IdleEffectType::Bingo3:
        case IdleEffectType::Bingo4:
        case IdleEffectType::Bingo5:
            // Bingo3 gives 3 as long as the five Bingo values stay consecutive and in this order.
            return Burst(root, static_cast<int>(kind) - static_cast<int>(IdleEffectType::Bingo1) + 1);
        case IdleEffectType::FailMark: return Flash<FailMarkEffect>(root, "resultMiss");
        case IdleEffectType::ChestGet: return Flash<ChestGetEffect>(root, "item_Chest");
        case IdleEffectType::ReadyGo: return Flash<ReadyGoEffect>(root, "effect_go");
        // ItemSprite has no case for these two, so the default below would give them the instant
        // win picture.
        case IdleEffectType::PuzzleStart:
        case IdleEffectType::PuzzleEnd: return Flash<MarkedItemEffect>(root, "item_Puzzle");
        // Takes the marked items, and any kind added later without a case of its own.
        default: return Flash<MarkedItemEffect>(root, ItemSprite(kind));
    }
}

const char* FlyingSprite(FlyingEffectType kind) {
    switch (kind) {
        case FlyingEffectType::FlyingSuccess: return "markSpr";
        case FlyingEffectType::FlyingItemPuzzle:
        case FlyingEffectType::PuzzleLoop: return "item_Puzzle";
        case FlyingEffectType::FlyingItemExp: return "item_Exp";
        case FlyingEffectType::FlyingItemChest: return "item_Chest";
        case FlyingEffectType::FlyingItemDoubleXP: return "item_DoubleXP";
        case FlyingEffectType::FlyingItemDoubleCoin: return "item_DoubleCoin";
        case FlyingEffectType::FlyingItemMoneySquare: return "item_MoneySquare";
        default: return "item_InstantWin";
    }
}

// The label is a child, so that a backing plate on the root draws under it.
template <class Behaviour>
Behaviour& FloatingText(GameObject& root, engine::Vec2 size, float fontSize, engine::Color color,
                        engine::Color outline) {
    // The root sets the size and the label fills it, so a plate on the root and the text always
    // share one area.
    root.GetTransform().SetSizeDelta(size);
    auto& label = Fill(root.AddChild("Label")).AddComponent<engine::Text>();
    MatchLook::NumberStyle(label, fontSize);
    label.SetColor(color);
    label.outlineColor = outline;
    label.outlineWidth = 3;
    auto& behaviour = root.AddComponent<Behaviour>();
    // Must be handed over: the behaviour's own fallback searches only the root, while the label
    // sits on a child.
    behaviour.text = engine::Handle<engine::Text>(label);
    return behaviour;
}

}  // namespace

std::vector<engine::Template> EffectTemplates::Idle() {
    std::vector<engine::Template> list;
    // The bound is inclusive and names the last kind; a kind added after PuzzleEnd gets no
    // template until it is moved.
    for (int k = 0; k <= static_cast<int>(IdleEffectType::PuzzleEnd); ++k)
        list.push_back(
            {NameOf("IdleEffect", k), [k](GameObject& root) { BuildIdle(root, static_cast<IdleEffectType>(k)); }});
    return list;
}

std::vector<engine::Template> EffectTemplates::Flying() {
    std::vector<engine::Template> list;
    for (int k = 0; k <= static_cast<int>(FlyingEffectType::PuzzleLoop); ++k)
        list.push_back({NameOf("FlyingEffect", k), [k](GameObject& root) {
                            // Just a picture of fixed size: nothing added here moves it or hands
                            // it back to the pool.
                            root.GetTransform().SetSizeDelta({itemSize, itemSize});
                            Picture(root, FlyingSprite(static_cast<FlyingEffectType>(k)));
                        }});
    return list;
}

// Written out by hand, so an entry's place must equal the number in its name: 0 ready, 1 fail, 2
// card experience.
std::vector<engine::Template> EffectTemplates::Text() {
    const engine::Color white{255, 255, 255, 255};
    return {
        {NameOf("TextEffect", 0),
         [white](GameObject& root) {
             // Over the cards: on a dark band, so that the cells' numbers do not show through.
             auto& plate = root.AddComponent<engine::Image>();
             plate.sprite = SpriteSource::Get("button_blue");
             // Slicing keeps the sprite's corners undistorted on a band as wide and flat as 620 by
             // 84.
             plate.type = engine::ImageType::Sliced;
             plate.raycastTarget = false;
             // Only this kind has a plate; handing it to the behaviour makes the band fade
             // together with the words.
             FloatingText<ReadyTextEffect>(root, {620, 84}, 44, white, MatchLook::headerOutline).plate =
                 engine::Handle<engine::Image>(plate);
         }},
        {NameOf("TextEffect", 1),
         [](GameObject& root) {
             FloatingText<FailTextEffect>(root, {220, 60}, 40, MatchLook::failText, {80, 10, 20, 255});
         }},
        {NameOf("TextEffect", 2),
         [](GameObject& root) {
             FloatingText<ResultCardExpTextEffect>(root, {220, 60}, 40, {255, 214, 64, 255}, MatchLook::bingoOutline);
         }},
    };
}
