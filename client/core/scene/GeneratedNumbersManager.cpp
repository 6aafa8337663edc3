/*
 * Builds the visible board of called numbers and keeps its cells in step with the rules' board.
 * Awake creates that board, hooks its colour changes to the cell views, spawns 76 cells and
 * subscribes to the ball source. From then on a ball goes from the source to the board, and the
 * board's colour callback repaints cells. Queries and marks are passed on to the board; before
 * Awake they answer false or empty, or do nothing.
 */
#include "client/core/scene/GeneratedNumbersManager.h"

#include <stdexcept>
#include <string>

#include "client/core/rules/collections/BingoCardsCollection.h"
#include "client/core/rules/models/BingoNumbersRanges.h"
#include "client/core/scene/CoreSceneObjectsLocator.h"

namespace Tarsel::Code::Infrastructure::Core {

using Views::GeneratedNumberView;

void GeneratedNumbersManager::Awake() {
    _board = std::make_unique<CalledNumbersBoard>(Collections::BingoCardsCollection::Default());
    _board->colorChanged = [this](int number, BoardCellColor color) {
        auto* cell = Cell(number);
        if (!cell) return;
        switch (color) {
            // Idle does not repaint, so a cell that already has a colour keeps it.
            case BoardCellColor::Idle: break;
            case BoardCellColor::Called: cell->SetColor(GeneratedNumberView::Called); break;
            case BoardCellColor::Green: cell->SetColor(GeneratedNumberView::Green); break;
            case BoardCellColor::Red: cell->SetColor(GeneratedNumberView::Red); break;
        }
    };
    for (int number = 1; number <= 76; ++number) {
        // 76 is the centre cell and has its own container at index 5. A negative column or an
        // unwired container throws, which ends the build partway.
        int column = number == 76 ? 5 : BingoNumbersRanges::ColumnOf(number);
        engine::GameObject* parent = column >= 0 ? columns[column].Get() : nullptr;
        if (!parent) throw std::runtime_error("Can't get parent for number: " + std::to_string(number));
        engine::GameObject& object = engine::Instantiate(generatedNumberTemplate, parent);
        object.GetTransform().SetLocalScale(1.0f);
        // The container lines its numbers up from the left, as a row layout would.
        int indexInColumn = number == 76 ? 0 : (number - 1) % 15;
        // Fifteen cells are centred on the container: index 0 sits at -7 pitches, index 14 at +7.
        // Number 18 has index 2, so with the default pitch of 44 it lands at x = -220.
        object.GetTransform().SetAnchoredPosition({(indexInColumn - 7) * cellPitch, 0});
        auto* view = object.GetComponent<GeneratedNumberView>();
        if (!view) view = &object.AddComponent<GeneratedNumberView>();
        view->SetNumber(number);
        // Appended in number order, which Cell relies on when it reads entry number - 1.
        _generatedNumbers.emplace_back(view);
    }
    // The source is looked up only here, so it must be findable by its tag before this runs;
    // otherwise no ball reaches the board.
    if (auto* source = CoreSceneObjectsLocator::Default().BingoBallsSource())
        source->BingoBallGenerated().Subscribe(this, &GeneratedNumbersManager::OnBingoBallGenerated);
}

GeneratedNumberView* GeneratedNumbersManager::Cell(int number) const {
    if (number < 1 || number > static_cast<int>(_generatedNumbers.size())) return nullptr;
    return _generatedNumbers[number - 1].Get();
}

void GeneratedNumbersManager::OnBingoBallGenerated(engine::Object&,
                                                   const Events::Args::BingoBallGeneratedEventArgs& args) {
    _board->OnBallCalled(args.Ball.Number());
}

bool GeneratedNumbersManager::CheckIfNumberWasGenerated(int number) const {
    return _board && _board->CheckIfNumberWasGenerated(number);
}

void GeneratedNumbersManager::Mark(int ballNumber) {
    if (_board) _board->Mark(ballNumber);
}

std::vector<int> GeneratedNumbersManager::GetNotMarkedButGeneratedBallNumber() const {
    return _board ? _board->GetNotMarkedButGeneratedBallNumber() : std::vector<int>{};
}

void GeneratedNumbersManager::MakeColorRed(const std::vector<int>& numbers) {
    if (_board) _board->MakeColorRed(numbers);
}

}  // namespace Tarsel::Code::Infrastructure::Core
