/*
 * Builds one card when it wakes, then links its model to the screen. A touch goes from the cell
 * through OnCellClicked to the model, which answers through the Show methods and the two callbacks
 * that raise the cell's events. Long-lived effects are kept as handles on the cells or in
 * _bingoEffects, so they can be given back later. The Show methods do nothing when the effects
 * service or the object they need is absent.
 */
#include "client/core/scene/views/BingoCardView.h"

#include <spdlog/spdlog.h>

#include "client/core/rules/collections/BingoCardsCollection.h"
#include "client/core/rules/models/BingoLetterCaster.h"
#include "client/core/rules/models/CardNumbersRecord.h"
#include "client/core/rules/models/Tags.h"
#include "client/core/scene/CoreSceneObjectsLocator.h"
#include "client/core/scene/views/EffectsService.h"
#include "client/core/scene/views/Interfaces/IItemGaugeViewController.h"
#include "client/match/GameDefines.h"
#include "engine/Engine.h"

namespace Tarsel::Code::Infrastructure::Views {

// An early return leaves _model null, and OnCellClicked then ignores touches.
void BingoCardView::Awake() {
    if (!match) {
        spdlog::error("card not built: no match state");
        return;
    }
    // The index is used up even if this card fails below, so the next card still reads its own
    // record: the first card takes 0, the second 1.
    int index = match->bingoCardGenerateSequece++;
    const auto& info = match->gameStartInfo;
    // Stays as it is when there is no start answer; otherwise ToGrid or the branch for a missing
    // record can replace it.
    std::string why = "no start answer";
    std::optional<Models::NumberGrid> grid;
    if (info && index < static_cast<int>(info->bingo_data.size()))
        grid = Models::CardNumbersRecord::ToGrid(info->bingo_data[index], &why);
    else if (info)
        why = "no card record";
    auto* board = Core::CoreSceneObjectsLocator::Default().GeneratedNumbersManager();
    if (!grid || !board) {
        spdlog::error("card {} not built: {}", index, grid ? "no number board in the scene" : why);
        return;
    }

    // Cells are set up before the model exists, since the model is handed this view and works
    // through the cells.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            if (auto* cell = CellAt(row, column))
                cell->Initialize(*this, BingoLetterCaster::IntToBingoLetter(column), row, (*grid)[row][column]);

    engine::GameObject* gaugeObject = GetEngine().FindWithTag(Tags::ItemGaugeViewControllerTag);
    auto* gauge = gaugeObject ? gaugeObject->GetComponent<Interfaces::IItemGaugeViewController>() : nullptr;
    // The subscription needs a component as its owner, and the gauge interface is not one, so the
    // cast finds the component behind it. A gauge that is no component gets no events.
    auto* gaugeComponent = dynamic_cast<engine::Component*>(gauge);
    if (gauge && gaugeComponent)
        for (auto& handle : cells)
            if (auto* cell = handle.Get())
                cell->Marked.Subscribe(gaugeComponent, "OnNumberMarked",
                                       [gauge](engine::Object& sender,
                                               const Events::Args::CardNumberMarkedEventArgs& args) {
                                           gauge->OnNumberMarked(sender, args);
                                       });

    // The model receives this view twice, by reference and by pointer, so it must not outlive the
    // view. The grid and the board were checked above.
    _model = std::make_unique<Models::BingoCardModel>(*grid, index,
                                                      Models::CardServices{*match, *board,
                                                                           Collections::BingoCardsCollection::Default(),
                                                                           *this, this});
    // The model's cell is mapped back to its view by row and letter. This relies on the letter
    // values running from 0 to 4 in column order: row 3, column 2 is cells[17].
    _model->numberMarked = [this](const Models::CardNumberModel& cell,
                                  const Events::Args::CardNumberMarkedEventArgs& args) {
        if (auto* view = CellAt(cell.verticalIndex, static_cast<int>(cell.columnLetter)))
            view->Marked.Raise(*view, args);
    };
    _model->numberFailed = [this](const Models::CardNumberModel& cell,
                                  const Events::Args::CardNumberFailedEventArgs& args) {
        if (auto* view = CellAt(cell.verticalIndex, static_cast<int>(cell.columnLetter)))
            view->Failed.Raise(*view, args);
    };
}

// Drops the model while the view still exists, because its callbacks and services point back here.
void BingoCardView::OnDestroy() { _model.reset(); }

void BingoCardView::OnCellClicked(int row, int column) {
    if (_model) _model->Clicked(row, column);
}

// A parked request keeps its full delay, which starts at OnEnable: a 2 second call parked for 1
// second runs 2 seconds after enabling.
void BingoCardView::Schedule(float delaySeconds, std::function<void()> action) {
    if (!IsActiveAndEnabled()) {
        _notYetScheduled.emplace_back(delaySeconds, std::move(action));
        return;
    }
    Invoke(std::move(action), delaySeconds);
}

void BingoCardView::OnEnable() {
    // Taken out and emptied before the calls are made, so a later enable does not start the same
    // actions again.
    auto pending = std::move(_notYetScheduled);
    _notYetScheduled.clear();
    for (auto& [delay, action] : pending) Invoke(std::move(action), delay);
}

// The handle is emptied even when the object is gone or no service is set, so a second call on it
// does nothing more.
void BingoCardView::GiveBack(engine::Handle<engine::GameObject>& effect) {
    auto* service = EffectsService::Current();
    if (auto* object = effect.Get(); object && service) service->GiveBack(*object);
    effect.Reset();
}

void BingoCardView::ShowSuccessMark(int row, int column, int number) {
    auto* cell = CellAt(row, column);
    auto* service = EffectsService::Current();
    auto* layer = cell ? cell->GetMarkingLayer() : nullptr;
    if (!service || !layer) return;
    if (auto* mark = service->ShowIdleEffect(IdleEffectType::SuccessMark, *layer)) {
        // The centre is recognised by its number, not by its row and column.
        service->SetMarkImage(*mark, number == GameDefines::centerNumber, number, false);
        cell->successMark = engine::Handle<engine::GameObject>(mark);
    }
}

void BingoCardView::ShowBingoMark(int row, int column, int number) {
    auto* cell = CellAt(row, column);
    auto* service = EffectsService::Current();
    auto* layer = cell ? cell->GetMarkingLayer() : nullptr;
    if (!service || !layer) return;
    // The success mark shares this layer, so it goes first; otherwise it would stay alongside the
    // bingo mark.
    GiveBack(cell->successMark);
    if (auto* mark = service->ShowIdleEffect(IdleEffectType::BingoMark, *layer)) {
        service->SetMarkImage(*mark, number == GameDefines::centerNumber, number, true);
        cell->bingoMark = engine::Handle<engine::GameObject>(mark);
    }
}

void BingoCardView::ShowFailText(int row, int column, const std::string& text) {
    auto* cell = CellAt(row, column);
    if (auto* service = EffectsService::Current(); service && cell)
        service->ShowTextEffect(TextEffectType::Fail, cell->GetGameObject(), text);
}

// With clearShown false the new burst joins those already listed; with true the listed ones are
// cleared first.
void BingoCardView::ShowBingoEffect(IdleEffectType kind, bool clearShown) {
    auto* service = EffectsService::Current();
    auto* root = bingoEffectRoot.Get();
    if (!service || !root) return;
    if (clearShown) {
        // A burst that faded by itself is back in the pool and may be another card's now.
        for (auto& effect : _bingoEffects)
            if (auto* shown = effect.Get(); shown && shown->Parent() == root && shown->ActiveSelf()) GiveBack(effect);
        // Drops the skipped entries as well, which are forgotten without being given back.
        _bingoEffects.clear();
    }
    if (auto* effect = service->ShowIdleEffect(kind, *root)) _bingoEffects.emplace_back(effect);
}

// No handle is kept, so this view cannot give the effect back; it has to end by itself.
void BingoCardView::ShowMarkedItemEffect(int row, int column, IdleEffectType kind) {
    auto* cell = CellAt(row, column);
    if (auto* service = EffectsService::Current(); service && cell)
        service->ShowIdleEffect(kind, cell->GetGameObject());
}

// The flight runs from the gauge's item icon to the cell, so it needs both, and a scene without a
// gauge shows none.
void BingoCardView::ShowFlyingEffect(int row, int column, FlyingEffectType kind) {
    auto* cell = CellAt(row, column);
    auto* service = EffectsService::Current();
    engine::GameObject* gaugeObject = GetEngine().FindWithTag(Tags::ItemGaugeViewControllerTag);
    auto* gauge = gaugeObject ? gaugeObject->GetComponent<Interfaces::IItemGaugeViewController>() : nullptr;
    engine::GameObject* icon = gauge ? gauge->ItemIcon() : nullptr;
    if (!service || !cell || !icon) return;
    service->ShowFlyingEffect(kind, *icon, cell->GetTransform().WorldPosition(), GameDefines::flyingEffectDuringTime);
}

void BingoCardView::ShowItem(int row, int column, IdleEffectType kind) {
    auto* cell = CellAt(row, column);
    auto* service = EffectsService::Current();
    auto* layer = cell ? cell->GetItemLayer() : nullptr;
    if (!service || !layer) return;
    // RemoveItem uses this handle to give the item back.
    cell->item = engine::Handle<engine::GameObject>(service->ShowIdleEffect(kind, *layer));
}

void BingoCardView::RemoveItem(int row, int column) {
    if (auto* cell = CellAt(row, column)) GiveBack(cell->item);
}

void BingoCardView::ShowEndMark(int row, int column) {
    auto* cell = CellAt(row, column);
    auto* service = EffectsService::Current();
    auto* layer = cell ? cell->GetMarkingLayer() : nullptr;
    if (!service || !layer) return;
    cell->endMark = engine::Handle<engine::GameObject>(service->ShowIdleEffect(IdleEffectType::EndMark, *layer));
}

// Switches the cells' input only; OnCellClicked itself does not check it.
void BingoCardView::SetInputEnabled(bool enabled) {
    for (auto& handle : cells)
        if (auto* cell = handle.Get()) enabled ? cell->EnableInput() : cell->DisableInput();
}

}  // namespace Tarsel::Code::Infrastructure::Views
