/*
 * Runs one bingo card: taps, forced daubs and items all end in one daub step that updates the
 * cell, the called-number board, the card's exp and bingo count, and the match's remaining bingos.
 * A daub is recorded twice, first as a flag on the cell and then as the number in a map, and the
 * questions asked across cards depend on that order. Forced daubs and flying items arrive through
 * the scheduler, so the cell may have changed by then and is checked again. Without a presenter
 * the rules run the same, only unseen.
 */
#include "client/core/rules/models/BingoCardModel.h"

#include <algorithm>
#include <bit>
#include <string>

#include <spdlog/spdlog.h>

#include "client/core/rules/SoundPlayer.h"
#include "client/core/rules/models/BingoLetterCaster.h"
#include "client/match/GameDefines.h"
#include "client/match/GameUtils.h"
#include "protocol/BingoLines.h"
#include "protocol/WireNumbers.h"

namespace Tarsel::Code::Infrastructure::Models {

namespace {

// Only the first size entries of cells count. The rest stay 0, which is also a real cell, so loops
// must stop at size.
struct Pattern {
    int size;
    std::array<int, 5> cells;  // row * 5 + column
};

// Pattern p is the line whose bit is p, its cells as the wire's line layout has them.
constexpr std::array<Pattern, BingoCardModel::PatternsCount> patterns = [] {
    // Evaluated at compile time, so a line bit or cell count that does not fit these arrays stops
    // the build.
    std::array<Pattern, BingoCardModel::PatternsCount> all{};
    for (auto line : protocol::kLines) {
        const auto shape = protocol::Shape(line);
        auto& pattern = all[protocol::LineBit(line)];
        pattern.size = shape.size;
        // Row 2, column 3 becomes 2 * 5 + 3 = 13, the same index the cells and the daub map use.
        for (int i = 0; i < shape.size; ++i)
            pattern.cells[i] = shape.cells[i].first * BingoCardModel::ColumnsCount + shape.cells[i].second;
    }
    return all;
}();

Core::Interfaces::ISoundPlayer& Sound() { return Core::SoundPlayer::Current(); }

}  // namespace

BingoCardModel::BingoCardModel(const NumberGrid& numbers, int generatedCardIndex, CardServices services)
    : _services(services), _generatedCardIndex(generatedCardIndex) {
    _markedNumbersMap.fill(UnmarkedNumber);
    for (int row = 0; row < RowsCount; ++row)
        for (int column = 0; column < ColumnsCount; ++column)
            _cells[row * ColumnsCount + column].Initialize(BingoLetterCaster::IntToBingoLetter(column), row,
                                                           numbers[row][column]);
    // Joins the collection only once the cells and the map are filled, since other cards' daubs
    // can question this card from then on.
    _services.collection.AddCard(*this);
    // The centre takes the normal daub path through the scheduler, so it still counts as undaubed
    // until that action runs.
    MarkForce({numbers[2][2]});
}

// The collection holds a bare pointer, so the card has to leave it here. Scheduled actions hold
// one too and must not run after this.
BingoCardModel::~BingoCardModel() { _services.collection.RemoveCard(*this); }

// Returns -1 when the card lacks the number, which callers must test before indexing.
int BingoCardModel::IndexOf(int number) const {
    for (int i = 0; i < 25; ++i)
        if (_cells[i].number == number) return i;
    return -1;
}

const CardNumberModel* BingoCardModel::GetCardNumberViewAsValue(int value) const {
    int index = IndexOf(value);
    return index < 0 ? nullptr : &_cells[index];
}

// Row and column must be 0 to 4, as they are not checked. Only a tap on an enabled, undaubed and
// uncalled cell costs exp; the other refusals change nothing.
DaubResult BingoCardModel::Clicked(int row, int column) {
    int index = row * ColumnsCount + column;
    CardNumberModel& cell = _cells[index];
    if (!cell.inputEnabled) return DaubResult::Ignored;
    if (cell.marked) return DaubResult::AlreadyMarked;
    if (!_services.board.CheckIfNumberWasGenerated(cell.number)) {
        FailMark(index);
        return DaubResult::Fail;
    }
    // Must be cleared before Mark, which reads it to choose the combo; an earlier item leaves it
    // true.
    _services.match.markByItem = false;
    Sound().PlaySfx("bt_ingame_marking");
    Mark(index, 1, false);
    return DaubResult::Success;
}

// The cell itself stays unchanged, so tapping it again costs the penalty again. Listeners are told
// after the exp has been reduced.
void BingoCardModel::FailMark(int index) {
    const CardNumberModel& cell = _cells[index];
    Sound().PlaySfx("bt_ingame_marking_miss");
    if (_services.presenter)
        _services.presenter->ShowFailText(cell.verticalIndex, index % ColumnsCount,
                                          "-" + std::to_string(GameDefines::failedPanalty) + " xp");
    OnNumberFailed();
    if (numberFailed) numberFailed(cell, {cell.columnLetter, cell.verticalIndex, cell.number});
}

void BingoCardModel::OnNumberFailed() {
    // Exp never drops below 0: a card with less than the penalty ends at 0.
    _cardExp = std::max(0, _cardExp - GameDefines::failedPanalty);
    spdlog::debug("OnNumberFailed / cardExp / {}", _cardExp);
}

// The single place where a cell becomes daubed. It does not look at inputEnabled, so a daub
// already scheduled still lands on a disabled card.
void BingoCardModel::Mark(int index, int gaugeUp, bool byItem) {
    CardNumberModel& cell = _cells[index];
    // A forced daub landing on a cell the player daubed meanwhile must not count twice.
    if (cell.marked) return;
    int row = cell.verticalIndex, column = index % ColumnsCount;
    if (cell.mark == CellMark::None) {
        cell.mark = CellMark::Success;
        if (_services.presenter) _services.presenter->ShowSuccessMark(row, column, cell.number);
    }
    // The flag goes up before the board is told and before the combo is counted, because both ask
    // the cards which cells are daubed.
    cell.marked = true;
    _services.board.Mark(cell.number);

    // Copies the item index now, as the cell's own is reset below.
    const Events::Args::CardNumberMarkedEventArgs args{cell.columnLetter, cell.verticalIndex, cell.number,
                                                       cell.itemIndex, gaugeUp};
    OnNumberMarked(index, args, byItem);
    if (numberMarked) numberMarked(cell, args);

    if (auto effect = GameUtils::GetMarkedEffectType(cell.itemIndex); effect && _services.presenter)
        _services.presenter->ShowMarkedItemEffect(row, column, *effect);
    // A chest adds 1 item and a money square 3 coins to the match totals. These read the cell's
    // item, so they must come before the reset.
    if (cell.itemIndex == protocol::Wire(ItemType::Chest)) _services.match.addItem += 1;
    if (cell.itemIndex == protocol::Wire(ItemType::MoneySquare)) _services.match.addCoin += 3;
    if (cell.itemIndex != 0) {
        if (_services.presenter) _services.presenter->RemoveItem(row, column);
        cell.itemIndex = 0;
    }
}

// Records the daub, then adds exp, applies the item and looks for patterns. The map entry comes
// first because both the marking count and the pattern check have to include this daub.
void BingoCardModel::OnNumberMarked(int index, const Events::Args::CardNumberMarkedEventArgs& args, bool byItem) {
    _markedNumbersMap[index] = args.Number;
    int combo = 0;
    if (args.Number == GameDefines::centerNumber) {
        combo = 0;
    } else if (byItem || _services.match.markByItem) {
        // Item daubs count as single-card daubs, whatever the player touched during their flight.
        combo = 1;
    } else {
        // This card's flag is already set, so the count includes it: the third card to daub a
        // number gets combo 3.
        combo = _services.collection.GetMarkedCount(args.Number);
    }
    _cardExp += GameUtils::CalculateExp(GetMarkingCount(), combo);

    switch (static_cast<ItemType>(args.ItemIndex)) {
        case ItemType::DoubleXP: _services.match.isDoubleXp = true; break;
        case ItemType::DoubleCoin: _services.match.isDoubleCoin = true; break;
        case ItemType::InstantWin:
            _instantWinCount += 1;
            // The bingo count is still the one from before this daub, so a card with one bingo and
            // its first instant win shows level 2. If the same daub also completes a pattern, a
            // second burst follows and the remaining bingos drop once more.
            ShowBingoEffect(false);
            _services.match.remainBingo = std::max(0.0f, _services.match.remainBingo - 1);
            break;
        case ItemType::Puzzle: _cardPuzzle += 1; break;
        case ItemType::Exp: _cardExp += 1; break;
        default: break;
    }
    OnBingoButtonPressed();
}

// Callers raise one of the two counts first, so the level is at least 1; above 5 it stays at 5.
// Level 3 is two steps past Bingo1, which needs the Bingo values to be consecutive.
void BingoCardModel::ShowBingoEffect(bool clearShown) {
    int level = std::min(5, _bingoCount + _instantWinCount);
    if (_services.presenter)
        _services.presenter->ShowBingoEffect(static_cast<IdleEffectType>(static_cast<int>(IdleEffectType::Bingo1) +
                                                                         level - 1),
                                             clearShown);
    Sound().PlaySfx("bt_ingame_bingo_" + std::to_string(level));
}

// Sets bit p when pattern p is fully daubed. The test relies on UnmarkedNumber being negative, and
// the result type leaves room for at most 16 patterns.
std::uint16_t BingoCardModel::CompletePatterns() const {
    std::uint16_t complete = 0;
    for (int p = 0; p < PatternsCount; ++p) {
        bool full = true;
        for (int i = 0; i < patterns[p].size && full; ++i) full = _markedNumbersMap[patterns[p].cells[i]] >= 0;
        if (full) complete |= static_cast<std::uint16_t>(1u << p);
    }
    return complete;
}

// Gives the numbers of each complete pattern, patterns in bit order and cells in layout order.
std::vector<std::vector<int>> BingoCardModel::CheckForBingo() const {
    std::vector<std::vector<int>> result;
    std::uint16_t complete = CompletePatterns();
    for (int p = 0; p < PatternsCount; ++p) {
        if (!(complete & (1u << p))) continue;
        std::vector<int> numbers;
        for (int i = 0; i < patterns[p].size; ++i) numbers.push_back(_markedNumbersMap[patterns[p].cells[i]]);
        result.push_back(std::move(numbers));
    }
    return result;
}

// Runs on each daub and recounts from the map instead of adding up. A daub that completes a row
// and a column on a card with one bingo raises the count to 3 but lowers the remaining bingos by
// 1.
void BingoCardModel::OnBingoButtonPressed() {
    std::uint16_t complete = CompletePatterns();
    int count = std::popcount(complete);
    int previous = _bingoCount;
    _bingoCount = count;
    spdlog::debug("// bingoCount only / {}", count);
    if (previous < count) ShowBingoEffect(true);
    if (count == 0) {
        spdlog::debug("Not bingo yet");
        return;
    }
    bool turned = false;
    for (int p = 0; p < PatternsCount; ++p) {
        if (!(complete & (1u << p))) continue;
        for (int i = 0; i < patterns[p].size; ++i) {
            int index = patterns[p].cells[i];
            CardNumberModel& cell = _cells[index];
            // Cells turned by an earlier pattern are skipped, so a shared cell is shown once and
            // old patterns do not count as new.
            if (cell.mark != CellMark::Success) continue;
            cell.mark = CellMark::Bingo;
            if (_services.presenter)
                _services.presenter->ShowBingoMark(cell.verticalIndex, index % ColumnsCount, cell.number);
            turned = true;
        }
    }
    // One bingo for the room per daub that completed something, however many patterns.
    if (turned) _services.match.remainBingo = std::max(0.0f, _services.match.remainBingo - 1);
}

// Numbers the card lacks are skipped; no check is made that the others were called.
void BingoCardModel::MarkForce(const std::vector<int>& numbers) {
    for (int number : numbers) {
        int index = IndexOf(number);
        if (index < 0) continue;
        Sound().PlaySfx("bt_ingame_marking");
        MarkForceCell(index, false);
    }
}

// With the flying effect the daub waits for the flight, charges no gauge and counts as an item
// daub. Without it the delay is 0 and gaugeUp stays 1.
void BingoCardModel::MarkForceCell(int index, bool withFlyingEff) {
    int gaugeUp = 1;
    float delay = 0;
    if (withFlyingEff) {
        gaugeUp = 0;
        if (_services.presenter)
            _services.presenter->ShowFlyingEffect(_cells[index].verticalIndex, index % ColumnsCount,
                                                  FlyingEffectType::FlyingSuccess);
        delay = GameDefines::flyingEffectDuringTime;
    }
    _services.scheduler.Schedule(delay, [this, index, gaugeUp, withFlyingEff] { Mark(index, gaugeUp, withFlyingEff); });
}

// True when at least one cell accepted the item, which the collection uses to play its sound once
// for all cards.
bool BingoCardModel::PutItem(int itemIndex, const std::vector<int>& numbers) {
    bool took = false;
    for (int number : numbers) {
        int index = IndexOf(number);
        if (index < 0 || _cells[index].marked) continue;
        if (PutItemCell(index, itemIndex)) took = true;
    }
    return took;
}

bool BingoCardModel::PutItemCell(int index, int itemIndex) {
    // These two items never lie on a cell; they daub it. An item already there stays and takes
    // effect with that daub.
    if (itemIndex == protocol::Wire(ItemType::FreeDaub) || itemIndex == protocol::Wire(ItemType::DoubleDaub)) {
        MarkForceCell(index, true);
        return true;
    }
    CardNumberModel& cell = _cells[index];
    // A cell holds one item: one already there or on its way keeps the cell.
    if (cell.itemIndex != 0 || cell.itemOnTheWay) return false;
    // Reserves the cell during the flight, so a second item is refused and item draws leave it
    // out.
    cell.itemOnTheWay = true;
    if (_services.presenter)
        _services.presenter->ShowFlyingEffect(cell.verticalIndex, index % ColumnsCount,
                                              GameUtils::GetFlyingEffectType(itemIndex));
    _services.scheduler.Schedule(GameDefines::flyingEffectDuringTime,
                                 [this, index, itemIndex] { LandItem(index, itemIndex); });
    return true;
}

void BingoCardModel::LandItem(int index, int itemIndex) {
    CardNumberModel& cell = _cells[index];
    // The reservation ends even if the item is then dropped because the cell was daubed during the
    // flight.
    cell.itemOnTheWay = false;
    if (cell.IsSuccessOrBingoMark() || cell.itemIndex != 0) return;
    cell.itemIndex = itemIndex;
    if (_services.presenter)
        _services.presenter->ShowItem(cell.verticalIndex, index % ColumnsCount,
                                      GameUtils::GetIdleEffectType(itemIndex));
}

// Blocks taps only; scheduled daubs and items still arrive.
void BingoCardModel::DisableCard() {
    for (auto& cell : _cells) cell.inputEnabled = false;
    if (_services.presenter) _services.presenter->SetInputEnabled(false);
}

void BingoCardModel::EnableCard() {
    for (auto& cell : _cells) cell.inputEnabled = true;
    if (_services.presenter) _services.presenter->SetInputEnabled(true);
}

bool BingoCardModel::IsMarked(int number) const {
    int index = IndexOf(number);
    return index >= 0 && _cells[index].marked;
}

// Reads the map, not the cell's flag, so during a daub it can be true while IsMarked is true as
// well.
bool BingoCardModel::HasUnmarkedNumber(int number) const {
    int index = IndexOf(number);
    return index >= 0 && _markedNumbersMap[index] == UnmarkedNumber;
}

std::vector<int> BingoCardModel::GetUnmarkedNumbers() const {
    std::vector<int> numbers;
    for (int i = 0; i < 25; ++i)
        if (_markedNumbersMap[i] == UnmarkedNumber) numbers.push_back(_cells[i].number);
    return numbers;
}

// Leaves out reserved cells too, so an item draw does not pick a cell that would refuse the item.
std::vector<int> BingoCardModel::GetItemUnoccupiedNumbers() const {
    std::vector<int> numbers;
    for (int i = 0; i < 25; ++i)
        if (_markedNumbersMap[i] == UnmarkedNumber && _cells[i].itemIndex == 0 && !_cells[i].itemOnTheWay)
            numbers.push_back(_cells[i].number);
    return numbers;
}

// Includes the centre once its daub has run.
int BingoCardModel::GetMarkingCount() const {
    return static_cast<int>(
        std::count_if(_markedNumbersMap.begin(), _markedNumbersMap.end(), [](int n) { return n != UnmarkedNumber; }));
}

void BingoCardModel::ShowRemains(const std::vector<int>& remains) {
    for (int number : remains) {
        int index = IndexOf(number);
        if (index < 0) continue;
        CardNumberModel& cell = _cells[index];
        // The last called number is spared, and a cell already showing its end mark is not shown
        // again.
        if (cell.marked || cell.endMark || number == _services.match.lastGeneratedNumber) continue;
        cell.endMark = true;
        if (_services.presenter) _services.presenter->ShowEndMark(cell.verticalIndex, index % ColumnsCount);
    }
}

std::array<BingoUIDataItem, 25> BingoCardModel::GetBingoUIIDataItems() const {
    std::array<BingoUIDataItem, 25> items;
    for (int i = 0; i < 25; ++i) {
        const CardNumberModel& cell = _cells[i];
        items[i].number = cell.number;
        // Tested before the end mark, so a cell carrying both is reported as daubed, not missed. A
        // cell with neither keeps the item's defaults apart from its number.
        if (cell.IsSuccessOrBingoMark()) {
            items[i].sprite = "resultCheck";
        } else if (cell.IsEndMark()) {
            items[i].sprite = "resultMiss";
            items[i].missed = true;
        }
    }
    return items;
}

BingoUIDataResult BingoCardModel::GetBingoUIIDataResult() const {
    return {_cardPuzzle, _cardExp, _bingoCount, _instantWinCount};
}

}  // namespace Tarsel::Code::Infrastructure::Models
