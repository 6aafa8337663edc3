// The match scene drawn with the game's art on the offscreen SDL renderer: cards dealt from a
// start answer, balls called by the source, daubs, items, a bingo. Each frame is written as a
// PNG next to the test binary to look at, and a few pixel facts catch a scene that draws wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "client/core/rules/generators/SeededRandomSource.h"
#include "client/core/scene/GeneratedNumbersManager.h"
#include "client/core/scene/generators/BingoBallsSource.h"
#include "client/core/scene/views/BingoBallsTubeView.h"
#include "client/core/scene/views/BingoCardView.h"
#include "client/core/scene/views/GeneratedNumberView.h"
#include "client/core/scene/views/SpriteSource.h"
#include "client/play/GameEffectManager.h"
#include "client/ui/ObjectGenerator.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "platform/art/AssetPaths.h"
#include "platform/art/SvgAtlas.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlRenderer.h"
#include "protocol/WireNumbers.h"
#include "tests/client/core/SceneFixture.h"

namespace scene_test {
namespace {

using Layout::BingoCardsLayout;

// Card k: every column keeps its letter's range, rows differ, and so do the cards.
Models::NumberGrid DealtGrid(int k) {
    Models::NumberGrid grid{};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) grid[r][c] = c * 15 + 1 + (r * 3 + k * 4 + c) % 15;
    grid[2][2] = 76;
    return grid;
}

struct Pixel {
    int r, g, b;
    int DistanceTo(Pixel o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

struct LookCase {
    const char* name;
    BingoCardsLayout layout;
    int width, height;
    const char* png;
    bool endOfMatch;  // the first ball left undaubed, then the end marks and the red board
    friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
};

class MatchSceneLook : public testing::TestWithParam<LookCase> {
protected:
    void SetUp() override {
        const auto& c = GetParam();
        auto made = platform::SdlRenderer::Offscreen(c.width, c.height);
        ASSERT_TRUE(made) << made.ErrorText();
        renderer = made.Release();
        auto paths = platform::AssetPaths::Default();
        ASSERT_TRUE(renderer->RegisterFont("Title", paths.titleFont.string()));
        ASSERT_TRUE(renderer->RegisterFont("Text", paths.textFont.string()));
        atlas = platform::SvgAtlas::Build({paths.artDir, {}, c.width / 720.0f, 2048});
        ASSERT_TRUE(atlas.Errors().empty()) << atlas.Errors().front();
        textures = atlas.Upload(*renderer);
        engine::Text::SetMeasureRenderer(renderer.get());
        Views::SpriteSource::Set([this](std::string_view name) { return atlas.SpriteFor(name, textures); });
        Core::SoundPlayer::Set(&sound);
        Collections::BingoCardsCollection::Default().ClearCollection();
        // Both sources the scene draws from, so the same cells get the same items every run.
        engine::Random::Shared().Seed(5);
        Tarsel::Code::Infrastructure::Generators::SeededRandomSource::Shared().Seed(5);

        engine = std::make_unique<engine::Engine>();
        engine->SetScreenSize({float(c.width), float(c.height)});
        engine->RegisterScene("TarselScene", [this](engine::Scene& scene) {
            auto& canvas = scene.CreateObject("UICanvas");
            canvas.AddComponent<engine::Canvas>();
            canvas.AddComponent<engine::CanvasScaler>();
            canvas.AddComponent<engine::GraphicRaycaster>();
            scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
            auto& effects = scene.CreateObject("Effects");
            effects.AddComponent<ObjectGenerator>();
            effects.AddComponent<GameEffectManager>();
            Core::CoreSceneObjects::Build(canvas, match);
            // Where the gauge's items fly from: below the cards.
            auto& gauge = canvas.AddChild("ItemGauge");
            gauge.GetTransform().SetAnchoredPosition({0, -600});
            gauge.SetTag("ItemGaugeViewController");
            gauge.AddComponent<GaugeProbe>();
        });
        engine->LoadScene("TarselScene");
        engine->StepFrames(1);
    }
    void TearDown() override {
        engine.reset();
        Views::EffectsService::Set(nullptr);
        Views::SpriteSource::Set({});
        Core::SoundPlayer::Set(nullptr);
        engine::Text::SetMeasureRenderer(nullptr);
        Collections::BingoCardsCollection::Default().ClearCollection();
    }

    Views::BingoCardView& Card(int i) {
        auto& layouts = *engine->Find("UICanvas/CoreSceneObjects/CardsLayoutManager");
        for (std::size_t l = 0; l < layouts.ChildCount(); ++l)
            if (layouts.Child(l).ActiveSelf()) return *layouts.Child(l).Child(i).GetComponent<Views::BingoCardView>();
        throw std::logic_error("no layout shown");
    }
    engine::GameObject& CellOf(Views::BingoCardView& card, int number) {
        for (auto& cell : card.cells)
            if (cell->GetNumber() == number) return cell->GetGameObject();
        throw std::logic_error("not on the card");
    }
    Pixel At(engine::Vec2 p) const {
        const std::uint8_t* px = &pixels[(static_cast<std::size_t>(p.y) * width + static_cast<std::size_t>(p.x)) * 4];
        return {px[0], px[1], px[2]};
    }
    // A point of the rectangle at fractions of its width and height, from its top left.
    static engine::Vec2 Inside(const engine::GameObject& object, float fx, float fy) {
        engine::Rect r = object.GetTransform().WorldRect();
        return {r.x + r.w * fx, r.y + r.h * fy};
    }
    void ForEachShownGraphic(engine::GameObject& object, const std::function<void(engine::Graphic&)>& visit) {
        if (!object.ActiveSelf()) return;
        if (auto* graphic = object.GetComponent<engine::Graphic>(); graphic && graphic->IsActiveAndEnabled())
            visit(*graphic);
        for (std::size_t i = 0; i < object.ChildCount(); ++i) ForEachShownGraphic(object.Child(i), visit);
    }

    std::unique_ptr<platform::SdlRenderer> renderer;
    platform::SvgAtlas atlas;
    std::vector<int> textures;
    rules_test::SoundRecorder sound;
    GameDataManager match;
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_P(MatchSceneLook, ShowsDaubsItemsTheLitBoardAndTheBalls) {
    const auto& c = GetParam();
    const int count = static_cast<int>(c.layout);
    PacketGameStartInfo info;
    for (int k = 0; k < 4; ++k) info.bingo_data.push_back(RecordOf(DealtGrid(k)));
    info.count_user_card = count;
    match.ApplyStartAnswer(info);
    match.bingoCardsLayout = c.layout;
    auto& locator = Core::CoreSceneObjectsLocator::Default();
    ASSERT_TRUE(locator.CardsFactory()->CreateAndLayout(c.layout));
    engine->StepFrames(2);

    // Ten balls, one every 7 s; the tube keeps the last six.
    std::vector<int> called;
    auto* source = locator.BingoBallsSource();
    source->BingoBallGenerated().Subscribe(this, "look",
                                           [&](engine::Object&, const Events::Args::BingoBallGeneratedEventArgs& args) {
                                               called.push_back(args.Ball.Number());
                                           });
    source->Begin(7.0f);
    engine->StepSeconds(0.2);  // the first tick falls in the opening and calls nothing
    match.currentGameState = GameState::Playing;
    engine->StepSeconds(10 * 7.0);
    ASSERT_EQ(called.size(), 10u);

    // Every called number but the last is daubed where it lies, except on the last card (and,
    // at the end of a match, one the player missed).
    int missed = -1;
    if (c.endOfMatch)
        for (std::size_t b = 0; b + 1 < called.size() && missed < 0; ++b)
            for (auto& cell : Card(0).cells)
                if (cell->GetNumber() == called[b] && cell->Row() != 0) missed = called[b];
    for (int i = 0; i < count; ++i) {
        if (count > 1 && i == count - 1) continue;
        for (std::size_t b = 0; b + 1 < called.size(); ++b)
            for (auto& cell : Card(i).cells)
                if (cell->GetNumber() == called[b] && called[b] != missed)
                    Card(i).OnCellClicked(cell->Row(), cell->Column());
    }
    // Items land on free cells through the collection, as the gauge places them.
    auto& collection = locator.CardsCollection();
    for (ItemType item : {ItemType::Chest, ItemType::DoubleCoin, ItemType::Puzzle})
        collection.PutItem(static_cast<int>(item), collection.DrawUnOccupiedNumberFormEachCard(1));
    // The first card's top row is daubed by a power-up: a bingo.
    std::vector<int> topRow;
    for (int col = 0; col < 5; ++col) topRow.push_back(Card(0).cells[col]->GetNumber());
    Card(0).Model()->MarkForce(topRow);
    engine->StepSeconds(1.2);  // items landed, balls settled, the bingo burst still showing
    auto* board = dynamic_cast<Core::GeneratedNumbersManager*>(locator.GeneratedNumbersManager());
    ASSERT_TRUE(board);
    if (c.endOfMatch) {
        auto remains = board->GetNotMarkedButGeneratedBallNumber();
        Card(0).Model()->ShowRemains(remains);
        board->MakeColorRed(remains);
        engine->StepSeconds(1.5);  // the burst is gone
    }

    engine->Render(*renderer);
    ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    std::filesystem::path png = std::filesystem::path(MATCH_LOOK_PNG_DIR) / c.png;
    auto written = platform::PngWriter::Write(png.string(), pixels, width, height);
    ASSERT_TRUE(written) << written.ErrorText();
    std::printf("match frame: %s\n", png.string().c_str());

    auto* model = Card(0).Model();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->BingoCount(), 1);
    // A daubed cell and an undaubed one of the same card do not look alike, off the number.
    int daubed = -1, undaubed = -1;
    for (std::size_t b = 0; b + 1 < called.size(); ++b)
        for (auto& cell : Card(0).cells)
            if (cell->GetNumber() == called[b] && cell->Row() != 0 && model->IsMarked(called[b])) daubed = called[b];
    for (auto& cell : Card(0).cells)
        if (!model->IsMarked(cell->GetNumber()) && !cell->item && !cell->endMark) undaubed = cell->GetNumber();
    ASSERT_NE(daubed, -1) << "no called number on the first card below its top row";
    ASSERT_NE(undaubed, -1);
    EXPECT_GT(At(Inside(CellOf(Card(0), daubed), 0.22f, 0.5f))
                  .DistanceTo(At(Inside(CellOf(Card(0), undaubed), 0.22f, 0.5f))),
              120)
        << daubed << " daubed against " << undaubed;
    // A bingo mark is not a daub mark.
    EXPECT_GT(At(Inside(CellOf(Card(0), topRow[0]), 0.22f, 0.5f))
                  .DistanceTo(At(Inside(CellOf(Card(0), daubed), 0.22f, 0.5f))),
              80);

    // An item shows in its cell's corner.
    bool itemSeen = false;
    for (auto& cell : Card(0).cells)
        if (auto* item = cell->item.Get()) {
            itemSeen = true;
            EXPECT_GT(At(Inside(*item, 0.5f, 0.5f)).DistanceTo(At(Inside(CellOf(Card(0), undaubed), 0.9f, 0.85f))), 60);
        }
    EXPECT_TRUE(itemSeen);

    // The board: the last ball lit, numbers never called off, daubed ones green.
    int off = 1;
    while (std::find(called.begin(), called.end(), off) != called.end()) ++off;
    auto boardPixel = [&](int number) { return At(Inside(board->Cell(number)->GetGameObject(), 0.12f, 0.5f)); };
    auto* lit = board->Cell(called.back());
    ASSERT_EQ(lit->Color(), c.endOfMatch ? Views::GeneratedNumberView::Red : Views::GeneratedNumberView::Called);
    EXPECT_GT(boardPixel(called.back()).DistanceTo(boardPixel(off)), 150);
    for (std::size_t b = 0; b + 1 < called.size(); ++b)
        if (board->Cell(called[b])->Color() == Views::GeneratedNumberView::Green) {
            EXPECT_GT(boardPixel(called[b]).DistanceTo(boardPixel(called.back())), 150);
        }

    // Every number of the board has a place of its own.
    for (int a = 1; a <= 76; ++a)
        for (int b = a + 1; b <= 76; ++b) {
            engine::Rect ra = board->Cell(a)->GetTransform().WorldRect(),
                         rb = board->Cell(b)->GetTransform().WorldRect();
            EXPECT_FALSE(ra.x < rb.x + rb.w && rb.x < ra.x + ra.w && ra.y < rb.y + rb.h && rb.y < ra.y + ra.h)
                << a << " and " << b << " overlap";
        }

    // At the end a called number left undaubed wears the missed mark.
    if (c.endOfMatch) {
        bool missedSeen = false;
        for (auto& cell : Card(0).cells)
            if (cell->endMark) {
                missedSeen = true;
                EXPECT_GT(At(Inside(cell->GetGameObject(), 0.12f, 0.5f))
                              .DistanceTo(At(Inside(CellOf(Card(0), undaubed), 0.12f, 0.5f))),
                          40);
            }
        EXPECT_TRUE(missedSeen) << missed;
    }

    // The newest ball on show wears its letter's colour: blue, red, purple, green or orange.
    auto& tube = *engine->Find("UICanvas/CoreSceneObjects/BingoBallsTube")->GetComponent<Views::BingoBallsTubeView>();
    const Pixel letterColours[] = {{77, 141, 255}, {255, 90, 110}, {179, 107, 255}, {63, 217, 122}, {255, 178, 63}};
    for (const auto& ball : tube.Queue()->Pool().Balls()) {
        if (ball->IsDisabled() || ball->NumberText() != std::to_string(called.back())) continue;
        // On the shell, right of the white face.
        Pixel shell = At(Inside(ball->GetGameObject(), 0.86f, 0.48f));
        int letter = (called.back() - 1) / 15;
        for (int other = 0; other < 5; ++other)
            if (other != letter) {
                EXPECT_LT(shell.DistanceTo(letterColours[letter]), shell.DistanceTo(letterColours[other]))
                    << "ball " << called.back();
            }
    }

    // Nothing is drawn past the screen's edges.
    ForEachShownGraphic(*engine->Find("UICanvas"), [&](engine::Graphic& graphic) {
        engine::Rect r = graphic.GetTransform().WorldRect();
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= width + 0.5f && r.y + r.h <= height + 0.5f)
            << graphic.GetGameObject().Path() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    });
}

INSTANTIATE_TEST_SUITE_P(
    Frames, MatchSceneLook,
    testing::Values(LookCase{"four cards at 540", BingoCardsLayout::FourCards, 540, 960, "match-4-cards.png", false},
                    LookCase{"four cards at 720", BingoCardsLayout::FourCards, 720, 1280, "match-4-cards-720.png",
                             false},
                    LookCase{"one card at 540", BingoCardsLayout::SingleCard, 540, 960, "match-1-card.png", true}),
    [](const auto& info) { return rules_test::Slug(info.param.name); });

}  // namespace
}  // namespace scene_test
