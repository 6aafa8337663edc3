/*
 * Builds the match scene in code: background, ball source, number board, ball tube, card layouts,
 * card factory, dialog, ready sign and start button. Build ties the card collection to the match,
 * then instantiates one root template whose builder calls the helpers here in drawing order, later
 * siblings lying on top. Components are joined as they are made, through handles, tags and
 * pointers to the match state. Cards, balls and board numbers are not placed here; their templates
 * are handed to the components that need them, so the match state must outlive the scene.
 */
#include "client/core/scene/CoreSceneObjects.h"

#include <string>

#include "client/core/rules/collections/BingoCardsCollection.h"
#include "client/core/rules/models/Tags.h"
#include "client/core/scene/BingoCardsFactory.h"
#include "client/core/scene/DialogManager.h"
#include "client/core/scene/GeneratedNumbersManager.h"
#include "client/core/scene/generators/BingoBallsSource.h"
#include "client/core/scene/layout/CardsLayoutManager.h"
#include "client/core/scene/views/BingoBallView.h"
#include "client/core/scene/views/BingoBallsTubeView.h"
#include "client/core/scene/views/BingoCardView.h"
#include "client/core/scene/views/CardNumberView.h"
#include "client/core/scene/views/GeneratedNumberView.h"
#include "client/core/scene/views/MatchLook.h"
#include "client/core/scene/views/RandomBackgroundView.h"
#include "client/core/scene/views/ReadySteadyGoView.h"
#include "client/core/scene/views/SelectCardsCountDialogView.h"
#include "client/core/scene/views/SpriteSource.h"
#include "client/core/scene/views/StartGameButtonView.h"
#include "client/ui/ButtonFeel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarsel::Code::Infrastructure::Core {

namespace {

using engine::GameObject;
using engine::Vec2;
using Views::MatchLook;
using Views::SpriteSource;

// Anchors on opposite corners of the parent, with no extra size or offset, make the object cover
// the parent whatever its size.
void Fill(GameObject& object) {
    auto& t = object.GetTransform();
    t.SetAnchors({0, 0}, {1, 1});
    t.SetSizeDelta({0, 0});
    t.SetAnchoredPosition({0, 0});
}

GameObject& Child(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    GameObject& child = parent.AddChild(name);
    child.GetTransform().SetAnchoredPosition(position);
    child.GetTransform().SetSizeDelta(size);
    return child;
}

// Card containers: one card at full size; two, three and four at 0.58 on a two-by-two grid.
constexpr Vec2 cardsCentre{0, -150};
constexpr float smallCardScale = CoreSceneObjects::smallCardScale;
// Distances from the container's middle to a slot's centre, so slots at -310 and 310 stand 620
// apart.
constexpr float slotX = 310, slotY = CoreSceneObjects::cardSlotY;

// A label filling its parent, not in the way of touches.
engine::Text& Label(GameObject& parent, float size) {
    GameObject& object = parent.AddChild("Text");
    Fill(object);
    auto& text = object.AddComponent<engine::Text>();
    text.fontSize = size;
    text.alignment = engine::TextAnchor::MiddleCenter;
    // A label covers its whole parent, so if it took touches it would keep them from the button
    // beneath.
    text.raycastTarget = false;
    return text;
}

// Card and board cells: touched to daub, with the daub's own sounds.
engine::Button& ButtonOn(GameObject& object, std::string_view sprite = {}) {
    // The image keeps its default touch setting, unlike those made by Picture, because it is the
    // surface that the button is touched on.
    auto& image = object.AddComponent<engine::Image>();
    if (!sprite.empty()) image.sprite = SpriteSource::Get(sprite);
    return object.AddComponent<engine::Button>();
}

// A labelled button, with the pressed look and tap sound of every button of the game.
engine::Button& PushButton(GameObject& object, std::string_view sprite) {
    // The image goes on before the button; callers fetch it again from the same object to switch
    // it to sliced drawing.
    object.AddComponent<engine::Image>().sprite = SpriteSource::Get(sprite);
    return ButtonFeel::Add(object);
}

engine::Image& Picture(GameObject& object, std::string_view sprite,
                       engine::ImageType type = engine::ImageType::Simple) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = SpriteSource::Get(sprite);
    image.type = type;
    // Pictures are decoration, so touches pass through to whatever lies behind them.
    image.raycastTarget = false;
    return image;
}

// A sliced picture drawn at `scale`, so its rim is thinner than the art's own.
void Panel(GameObject& parent, std::string_view sprite, Vec2 position, Vec2 size, float scale) {
    // Dividing by the scale keeps the visible size: 716 by 232 at 0.5 is laid out as 1432 by 464,
    // then shrinks back while the rim comes out at half its width.
    GameObject& panel = Child(parent, "Panel", position, {size.x / scale, size.y / scale});
    panel.GetTransform().SetLocalScale(scale);
    Picture(panel, sprite, engine::ImageType::Sliced);
}

void BuildLayouts(GameObject& root) {
    GameObject& object = root.AddChild("CardsLayoutManager");
    Fill(object);
    object.SetTag(Tags::CardsLayoutManagerTag);
    auto& manager = object.AddComponent<Layout::CardsLayoutManager>();
    const char* names[] = {"SingleCardLayout", "TwoCardsLayout", "ThreeCardsLayout", "FourCardsLayout"};
    // Entry i holds the slots for i + 1 cards, in the same order as the names. Three cards use the
    // grid of four and leave {slotX, -slotY} free.
    const std::vector<Vec2> slots[] = {
        {{0, 0}},
        {{-slotX, 0}, {slotX, 0}},
        {{-slotX, slotY}, {slotX, slotY}, {-slotX, -slotY}},
        {{-slotX, slotY}, {slotX, slotY}, {-slotX, -slotY}, {slotX, -slotY}},
    };
    for (int i = 0; i < 4; ++i) {
        GameObject& container = Child(object, names[i], cardsCentre, {720, 900});
        // Only the one-card container keeps full size; the scale sits on the container, so
        // whatever is placed inside it shrinks too.
        container.GetTransform().SetLocalScale(i == 0 ? 1.0f : smallCardScale);
        // The index here is the card count less one, so names, slots and containers must keep the
        // same order.
        manager.containers[i] = {engine::Handle<GameObject>(container), slots[i]};
    }
}

void BuildBoard(GameObject& root) {
    GameObject& object = Child(root, "GeneratedNumbersManager", {0, 520}, {720, 230});
    object.SetTag(Tags::GeneratedNumberManagerTag);
    auto& board = object.AddComponent<GeneratedNumbersManager>();
    // Added before the columns so that it lies behind the numbers.
    Panel(object, "card_frame", {0, -3}, {716, 232}, 0.5f);
    const char* names[] = {"BColumn", "IColumn", "NColumn", "GColumn", "OColumn", "CColumn"};
    // The five letter rows sit at 88, 44, 0, -44 and -88. The sixth container has the N row's
    // height, 0, and its offset of seven pitches cancels the line-up's shift to the left, so its
    // first number lands at x = 330.
    for (int i = 0; i < 6; ++i) {
        // One row of the board per letter; the centre value sits at the end of the N row.
        // The containers line their numbers up from seven pitches left of their middle.
        Vec2 position = i < 5 ? Vec2{-22, 88 - 44.0f * i} : Vec2{330 + 7 * board.cellPitch, 0};
        board.columns[i] = engine::Handle<GameObject>(Child(object, names[i], position, {660, 40}));
    }
    board.generatedNumberTemplate = CoreSceneObjects::GeneratedNumberTemplate();
}

void BuildTube(GameObject& root) {
    // The newest ball sits at the left; older ones line up to its right.
    GameObject& object = Child(root, "BingoBallsTube", {-262, 330}, {720, 120});
    // The tube runs sideways above the cards: its balls stack along its local y axis.
    object.GetTransform().SetLocalRotation(90);
    object.GetTransform().SetLocalScale(0.75f);
    auto& tube = object.AddComponent<Views::BingoBallsTubeView>();
    tube.bingoBallTemplate = CoreSceneObjects::BingoBallTemplate();
    // One sprite per letter, in the order of BingoLetter from B = 0 to O = 4.
    tube.ballSprites = {"ball_B", "ball_I", "ball_N", "ball_G", "ball_O"};
    // As a child of the tube, this point turns and scales with it.
    tube.bingoBallAppearancePosition = engine::Handle<GameObject>(Child(object, "BallAppearance", {0, 0}, {10, 10}));
}

void BuildDialog(GameObject& root) {
    GameObject& object = root.AddChild("DialogManager");
    Fill(object);
    object.SetTag(Tags::DialogManagerTag);
    auto& manager = object.AddComponent<DialogManager>();
    // Added before the dialog so that it lies beneath it: the match is dimmed while the dialog
    // stays bright.
    GameObject& surface = object.AddChild("DialogSurface");
    Fill(surface);
    surface.AddComponent<engine::Image>().SetColor({10, 16, 50, 160});  // dims the match and takes its touches
    GameObject& dialog = Child(object, "SelectCardsCountDialog", {0, 0}, {600, 400});
    // The panel picture takes no touches, so one that misses the buttons reaches the surface
    // behind it and not the match.
    Picture(dialog, "popup_panel", engine::ImageType::Sliced);
    manager.dialogSurface = engine::Handle<GameObject>(surface);
    auto& view = dialog.AddComponent<Views::SelectCardsCountDialogView>();
    manager.selectCardsCountDialogView = engine::Handle<Views::SelectCardsCountDialogView>(view);
    // Pointers to the view's four fields let one loop fill them; entry i belongs to the button for
    // i + 1 cards.
    engine::Handle<engine::Button>* buttons[] = {&view.oneCardGameButton, &view.twoCardGameButton,
                                                 &view.threeCardGameButton, &view.fourCardGameButton};
    for (int i = 0; i < 4; ++i) {
        // The centres run -210, -70, 70, 210. With buttons 120 wide that leaves gaps of 20, and
        // the row spans -270 to 270 inside the 600 wide panel.
        GameObject& button = Child(dialog, "CardsButton" + std::to_string(i + 1), {-210.0f + 140 * i, 0}, {120, 120});
        *buttons[i] = engine::Handle<engine::Button>(PushButton(button, "button_blue"));
        button.GetComponent<engine::Image>()->type = engine::ImageType::Sliced;
        auto& count = Label(button, 56);
        MatchLook::NumberStyle(count, 56);
        count.text = std::to_string(i + 1);
    }
}

}  // namespace

engine::Template CoreSceneObjects::BingoCardTemplate(GameDataManager& match) {
    // The builder runs when a card is instantiated, well after this function has returned. It
    // holds match by reference, so match must still exist whenever the factory makes cards.
    return {"BingoCard", [&match](GameObject& root) {
                root.GetTransform().SetSizeDelta({cardWidth, cardHeight});
                auto& card = root.AddComponent<Views::BingoCardView>();
                card.match = &match;
                // The frame reaches a little past the card so its rim clears the cells.
                Picture(Child(root, "Frame", {0, 0}, {cardWidth + 2 * frameOverhang, cardHeight + 2 * frameOverhang}),
                        "card_frame", engine::ImageType::Sliced);
                GameObject& header = Child(root, "Header", {0, 293}, {cellPitch * 5, 52});
                Picture(header, "card_header", engine::ImageType::Sliced);
                const char* letters[] = {"B", "I", "N", "G", "O"};
                for (int c = 0; c < 5; ++c) {
                    // The same (c - 2) * cellPitch as the cells below, so each letter stands over
                    // its own column.
                    GameObject& letter = Child(header, letters[c], {(c - 2) * cellPitch, 2}, {cellSize, 52});
                    auto& text = letter.AddComponent<engine::Text>();
                    MatchLook::NumberStyle(text, 44);
                    text.text = letters[c];
                    // Colour and outline are set after NumberStyle so that the header's own values
                    // are the ones that remain.
                    text.SetColor({255, 255, 255, 255});
                    text.outlineColor = MatchLook::headerOutline;
                    text.outlineWidth = 2;
                }
                for (int r = 0; r < 5; ++r)
                    for (int c = 0; c < 5; ++c) {
                        // The name counts rows and columns from 1, the array from 0: r = 2, c = 3
                        // is CardNumberView_34 and cells[13].
                        std::string name = "CardNumberView_" + std::to_string(r + 1) + std::to_string(c + 1);
                        // Offsets count from the middle cell, which sits at {0, -25}. Row 0 gets 2
                        // * cellPitch - 25 and is the top row, matching the grid's order, and the
                        // 25 moves all rows down, away from the header.
                        GameObject& cell =
                            Child(root, name, {(c - 2) * cellPitch, (2 - r) * cellPitch - 25}, {cellSize, cellSize});
                        ButtonOn(cell, "card_cell");
                        auto& number = Label(cell, MatchLook::cellFontSize);
                        MatchLook::NumberStyle(number, MatchLook::cellFontSize);
                        number.SetColor(MatchLook::cellNumber);
                        // The order of the children is the order of drawing: number, then item,
                        // then mark, so a mark covers an item on the same cell.
                        Fill(cell.AddChild("ItemLayer"));
                        Fill(cell.AddChild("MarkingLayer"));
                        // The view is added last, when the button, label and both layers are
                        // already on the cell. The index is row by row, as in the card's rules.
                        card.cells[r * 5 + c] =
                            engine::Handle<Views::CardNumberView>(cell.AddComponent<Views::CardNumberView>());
                    }
                // Last, so the bursts show above the cells.
                card.bingoEffectRoot =
                    engine::Handle<GameObject>(Child(root, "BingoEffectRoot", {0, 290}, {cardWidth, 60}));
            }};
}

engine::Template CoreSceneObjects::GeneratedNumberTemplate() {
    return {"GeneratedNumber", [](GameObject& root) {
                root.GetTransform().SetSizeDelta({40, 40});
                // The button's image comes before the label, which is a child and so draws over
                // it.
                ButtonOn(root, "board_cell_off");
                auto& number = Label(root, 22);
                MatchLook::NumberStyle(number, 22);
                number.SetColor(Views::GeneratedNumberView::LabelIdle);
                // Added once the button and label are in place, as on the card cells.
                root.AddComponent<Views::GeneratedNumberView>();
            }};
}

engine::Template CoreSceneObjects::BingoBallTemplate() {
    return {"BingoBallView", [](GameObject& root) {
                root.GetTransform().SetSizeDelta({120, 120});
                // Turned back against the tube, so the ball's letter stands upright.
                GameObject& ball = root.AddChild("Ball");
                Fill(ball);
                // The tube's 90 and this -90 add up to 0. Only this inner object turns, so the
                // root still follows the tube's axes, and the face below, being a child of the
                // ball, stays upright with it.
                ball.GetTransform().SetLocalRotation(-90);
                // No sprite is set here, since the picture depends on the letter and the tube
                // holds the five ball sprites.
                ball.AddComponent<engine::Image>().raycastTarget = false;
                // The number on the ball's white face, a little below its middle.
                GameObject& face = Child(ball, "Face", {0, -10}, {60, 60});
                auto& number = face.AddComponent<engine::Text>();
                MatchLook::NumberStyle(number, 42);
                number.SetColor(MatchLook::ballNumber);
                root.AddComponent<Views::BingoBallView>();
            }};
}

GameObject& CoreSceneObjects::Build(GameObject& canvas, GameDataManager& match) {
    // Card models register with their collection when they are built, so the shared collection is
    // tied to this match before any card can exist.
    Collections::BingoCardsCollection::Default().Attach(match);
    engine::Template objects{"CoreSceneObjects", [&match](GameObject& root) {
                                 Fill(root);
                                 // First child, so everything else in the scene draws over it; it
                                 // takes no touches.
                                 GameObject& background = root.AddChild("Background");
                                 Fill(background);
                                 background.AddComponent<engine::Image>().raycastTarget = false;
                                 auto& random = background.AddComponent<Views::RandomBackgroundView>();
                                 random.backgrounds = {"bg_match_1", "bg_match_2", "bg_match_3"};
                                 random.image = random.backgrounds[0];

                                 GameObject& source = root.AddChild("BingoBallsSource");
                                 source.SetTag(Tags::BingoBallsSourceTag);
                                 source.AddComponent<Generators::BingoBallsSource>().match = &match;

                                 BuildBoard(root);
                                 BuildTube(root);
                                 BuildLayouts(root);

                                 GameObject& factory = root.AddChild("BingoCardsFactory");
                                 factory.SetTag(Tags::BingoCardsFactoryTag);
                                 auto& cards = factory.AddComponent<BingoCardsFactory>();
                                 // This stores only the recipe. Cards appear when CreateAndLayout
                                 // is called, and the builder then uses the same match that the
                                 // factory checks.
                                 cards.bingoCardTemplate = BingoCardTemplate(match);
                                 cards.match = &match;

                                 // After the board, tube and layouts, so that the dimming surface
                                 // and the dialog cover them.
                                 BuildDialog(root);
                                 GameObject& ready = Child(root, "ReadySteadyGo", {0, 0}, {600, 200});
                                 ready.AddComponent<Views::ReadySteadyGoView>();
                                 // Built now but hidden, so showing it later needs only
                                 // activation, not construction.
                                 ready.SetActive(false);
                                 // Shown by whoever offers a new match from this scene.
                                 GameObject& start = Child(root, "StartGameButton", {0, -500}, {300, 100});
                                 // The button's image has to be sliced, or its rim would stretch
                                 // with the 300 by 100 size.
                                 PushButton(start, "button_green").GetComponent<engine::Image>()->type =
                                     engine::ImageType::Sliced;
                                 auto& startText = Label(start, 44);
                                 MatchLook::NumberStyle(startText, 44);
                                 startText.text = "Start";
                                 start.AddComponent<Views::StartGameButtonView>();
                                 start.SetActive(false);
                             }};
    // Up to here the scene was only described; this call runs the builder under the canvas and
    // returns the root of the new objects.
    return engine::Instantiate(objects, &canvas);
}

}  // namespace Tarsel::Code::Infrastructure::Core
