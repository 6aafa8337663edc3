// The locator, the card factory and the layouts, the dialog and the background.
#include "client/core/scene/layout/CardsLayoutManager.h"
#include "client/core/scene/views/BingoCardView.h"
#include "client/core/scene/views/RandomBackgroundView.h"
#include "client/core/scene/views/SelectCardsCountDialogView.h"
#include "tests/client/core/SceneFixture.h"

namespace scene_test {
namespace {

using Layout::BingoCardsLayout;

// Checks the objects that stand around the cards in a loaded match scene and the wiring between
// them. The locator finds scene objects by tag, the card factory turns the start answer into cards
// under one of four layout containers, the dialog hands the chosen layout to a callback, and the
// start button loads a new match scene. Cards have to be dealt before the factory is called, and a
// frame is stepped before its results are looked up by path. The card collection is no scene
// object: the locator hands out the process-wide default one.
TEST_F(MatchScene, LocatorFindsEachCoreObjectByItsTag) {
    auto& locator = Locator();
    // The cast from the locator's type to engine::Component gives null for a missing object, which
    // the loop reports with its tag.
    const std::pair<const char*, engine::Component*> found[] = {
        {"BingoBallsSource", dynamic_cast<engine::Component*>(locator.BingoBallsSource())},
        {"CardsLayoutManager", dynamic_cast<engine::Component*>(locator.CardsLayoutManager())},
        {"BingoCardsFactory", dynamic_cast<engine::Component*>(locator.CardsFactory())},
        {"DialogManager", dynamic_cast<engine::Component*>(locator.DialogManager())},
        {"GeneratedNumbersManager", dynamic_cast<engine::Component*>(locator.GeneratedNumbersManager())},
    };
    for (const auto& [tag, component] : found) {
        ASSERT_TRUE(component) << tag;
        EXPECT_EQ(&component->GetGameObject(), engine.FindWithTag(tag)) << tag;
    }
    EXPECT_EQ(&locator.CardsCollection(), &Collections::BingoCardsCollection::Default());
}

TEST_F(MatchScene, LocatorFindsTheNewSceneObjectsOfTheNextMatch) {
    // Handles turn false once their object is destroyed, so they can be tested after the scene
    // change, where raw pointers would dangle.
    engine::Handle<engine::Component> oldSource(dynamic_cast<engine::Component*>(Locator().BingoBallsSource()));
    engine::Handle<engine::Component> oldBoard(dynamic_cast<engine::Component*>(Locator().GeneratedNumbersManager()));
    ASSERT_TRUE(oldSource && oldBoard);
    engine.LoadScene("TarselScene");
    engine.StepFrames(2);
    EXPECT_FALSE(oldSource) << "the first match's source is gone";
    auto* source = dynamic_cast<engine::Component*>(Locator().BingoBallsSource());
    auto* board = dynamic_cast<engine::Component*>(Locator().GeneratedNumbersManager());
    ASSERT_TRUE(source && board);
    // The tags are the same in both scenes, so this catches a locator that kept its answer from
    // the first match.
    EXPECT_EQ(&source->GetGameObject(), engine.FindWithTag("BingoBallsSource"));
    EXPECT_EQ(&board->GetGameObject(), engine.FindWithTag("GeneratedNumbersManager"));
}

struct LayoutCase {
    const char* name;
    BingoCardsLayout layout;
    const char* container;
    std::vector<engine::Rect> rects;  // at 720 x 1280, y down
};

class CardsLayout : public MatchScene, public testing::WithParamInterface<LayoutCase> {};

// One card at full size centred 150 below the middle; smaller cards at 0.58 on a grid whose
// slots are 310 and 330 (container units) from that centre.
TEST_P(CardsLayout, PlacesTheCardsOfEachLayout) {
    const auto& c = GetParam();
    // The layout's value doubles as its card count, SingleCard being 1 and FourCards 4.
    const int count = static_cast<int>(c.layout);
    // Four records are dealt whatever the layout, so the factory has to stop at the layout's
    // count.
    Deal({rules_test::StandardGrid(), rules_test::OtherGrid(), rules_test::StandardGrid(), rules_test::OtherGrid()});
    match.bingoCardsLayout = c.layout;
    ASSERT_TRUE(Locator().CardsFactory()->CreateAndLayout(c.layout));
    engine.StepFrames(1);

    ASSERT_EQ(Collection().Count(), count);
    auto* container = engine.Find(std::string("UICanvas/CoreSceneObjects/CardsLayoutManager/") + c.container);
    ASSERT_TRUE(container) << "the layout's container is shown";
    ASSERT_EQ(container->ChildCount(), static_cast<std::size_t>(count));
    for (const char* other : {"SingleCardLayout", "TwoCardsLayout", "ThreeCardsLayout", "FourCardsLayout"}) {
        if (std::string(other) == c.container) continue;
        // Find returns null for a hidden container, so this proves that one layout is on show at a
        // time.
        EXPECT_FALSE(engine.Find(std::string("UICanvas/CoreSceneObjects/CardsLayoutManager/") + other)) << other;
    }
    for (int i = 0; i < count; ++i) {
        auto* card = container->Child(i).GetComponent<Views::BingoCardView>();
        ASSERT_TRUE(card && card->Model());
        EXPECT_EQ(card->Model()->GeneratedCardIndex(), i);
        EXPECT_EQ(&Collection().At(i), card->Model());
        // The cards keep scale 1 even in the small layouts; the 0.58 is applied above them, by the
        // container.
        EXPECT_EQ(container->Child(i).GetTransform().LocalScale(), (engine::Vec2{1, 1}));
        engine::Rect rect = container->Child(i).GetTransform().WorldRect();
        EXPECT_NEAR(rect.x, c.rects[i].x, 0.05) << i;
        EXPECT_NEAR(rect.y, c.rects[i].y, 0.05) << i;
        EXPECT_NEAR(rect.w, c.rects[i].w, 0.05) << i;
        EXPECT_NEAR(rect.h, c.rects[i].h, 0.05) << i;
    }
}

// The rectangles follow from the centre (360, 640 + 150 = 790) and a 600 x 640 card. At 0.58 the
// card is 348 x 371.2 and the slots are 179.8 and 191.4 away, so the top left card of four starts
// at x = 360 - 179.8 - 174 = 6.2 and y = 790 - 191.4 - 185.6 = 413. Two cards have no vertical
// offset: 790 - 185.6 = 604.4.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CardsLayout,
    testing::Values(
        LayoutCase{"one card", BingoCardsLayout::SingleCard, "SingleCardLayout", {{60, 470, 600, 640}}},
        LayoutCase{"two cards",
                   BingoCardsLayout::TwoCards,
                   "TwoCardsLayout",
                   {{6.2f, 604.4f, 348, 371.2f}, {365.8f, 604.4f, 348, 371.2f}}},
        LayoutCase{"three cards",
                   BingoCardsLayout::ThreeCards,
                   "ThreeCardsLayout",
                   {{6.2f, 413.0f, 348, 371.2f}, {365.8f, 413.0f, 348, 371.2f}, {6.2f, 795.8f, 348, 371.2f}}},
        LayoutCase{"four cards",
                   BingoCardsLayout::FourCards,
                   "FourCardsLayout",
                   {{6.2f, 413.0f, 348, 371.2f},
                    {365.8f, 413.0f, 348, 371.2f},
                    {6.2f, 795.8f, 348, 371.2f},
                    {365.8f, 795.8f, 348, 371.2f}}}),
    [](const auto& info) { return rules_test::Slug(info.param.name); });

struct RefusedDeal {
    const char* name;
    BingoCardsLayout layout;
    int records;
    // Takes one number off the second record's O column, leaving the first record good.
    bool spoilSecond;
};

class CardsFactoryRefuses : public MatchScene, public testing::WithParamInterface<RefusedDeal> {};

TEST_P(CardsFactoryRefuses, AndCreatesNoCardAtAll) {
    const auto& c = GetParam();
    std::vector<Models::NumberGrid> grids(c.records, rules_test::StandardGrid());
    Deal(grids);
    if (c.spoilSecond) match.gameStartInfo->bingo_data[1].O.pop_back();
    EXPECT_FALSE(Locator().CardsFactory()->CreateAndLayout(c.layout));
    engine.StepFrames(1);
    // The first record of the bad pair is fine, yet no card comes of it: the deal is accepted
    // whole or not at all.
    EXPECT_EQ(Collection().Count(), 0);
    for (const char* container : {"SingleCardLayout", "TwoCardsLayout", "ThreeCardsLayout", "FourCardsLayout"})
        EXPECT_FALSE(engine.Find(std::string("UICanvas/CoreSceneObjects/CardsLayoutManager/") + container));
}

// Four good records with the undefined layout show that the layout alone is reason enough to
// refuse.
INSTANTIATE_TEST_SUITE_P(Rules, CardsFactoryRefuses,
                         testing::Values(RefusedDeal{"fewer records than cards", BingoCardsLayout::ThreeCards, 2,
                                                     false},
                                         RefusedDeal{"one bad record", BingoCardsLayout::TwoCards, 2, true},
                                         RefusedDeal{"undefined layout", BingoCardsLayout::Undefined, 4, false}),
                         [](const auto& info) { return rules_test::Slug(info.param.name); });

TEST_F(MatchScene, ChoosingTwoCardsInTheDialogAnswersOnceAndHidesIt) {
    std::vector<BingoCardsLayout> answers;
    Locator().DialogManager()->ShowSelectCardsCountDialog([&](BingoCardsLayout layout) { answers.push_back(layout); });
    auto* dialogObject = engine.Find("UICanvas/CoreSceneObjects/DialogManager/SelectCardsCountDialog");
    ASSERT_TRUE(dialogObject);
    EXPECT_TRUE(engine.Find("UICanvas/CoreSceneObjects/DialogManager/DialogSurface"));
    Tap(engine.Find("UICanvas/CoreSceneObjects/DialogManager/SelectCardsCountDialog/CardsButton2")
            ->GetTransform()
            .WorldPosition());
    // Comparing the whole list checks the choice and also that the callback ran a single time.
    EXPECT_EQ(answers, std::vector<BingoCardsLayout>{BingoCardsLayout::TwoCards});
    EXPECT_FALSE(engine.Find("UICanvas/CoreSceneObjects/DialogManager/SelectCardsCountDialog"));
    EXPECT_FALSE(engine.Find("UICanvas/CoreSceneObjects/DialogManager/DialogSurface"));
}

TEST_F(MatchScene, StartButtonOpensAFreshMatchScene) {
    engine::Handle<engine::Component> oldBoard(dynamic_cast<engine::Component*>(Locator().GeneratedNumbersManager()));
    // The button starts out hidden, so it is searched from the scene's root object and then
    // switched on by hand; a frame passes before the tap.
    auto* button = engine.ActiveScene().Root(0).Find("CoreSceneObjects/StartGameButton");
    ASSERT_TRUE(button);
    button->SetActive(true);
    engine.StepFrames(1);
    Tap(button->GetTransform().WorldPosition());
    engine.StepFrames(2);
    EXPECT_FALSE(oldBoard);
    EXPECT_TRUE(Locator().GeneratedNumbersManager());
}

TEST_F(MatchScene, BackgroundIsOneOfItsPictures) {
    // The test does not fix which picture is chosen, just that it comes from the view's own list.
    auto& background = At<Views::RandomBackgroundView>("Background");
    EXPECT_NE(std::find(background.backgrounds.begin(), background.backgrounds.end(), background.image),
              background.backgrounds.end());
}

}  // namespace
}  // namespace scene_test
