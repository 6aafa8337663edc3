#pragma once
#include <array>

#include "client/core/scene/views/Interfaces/IItemGaugeViewController.h"
#include "client/match/GameDataManager.h"
#include "client/play/ItemUseStatedEventArgs.h"
#include "engine/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Handle.h"
#include "engine/ui/Image.h"

// The power-up gauge: every valid touch-daub charges it by about a third; full, it uses the
// loaded item (by itself in auto mode, else on a touch) and loads the next from the stock.
class ItemGaugeView final : public engine::Component,
                            public Tarsel::Code::Infrastructure::Views::Interfaces::IItemGaugeViewController {
public:
    static constexpr const char* noEmptyNumberText = "There isn't empty number";
    static constexpr const char* noPowerUpText = "There isn't power up";

    engine::Event<ItemUseStatedEventArgs> ItemUseStated;

    // Scene wiring.
    GameDataManager* match = nullptr;
    engine::Handle<engine::Image> gaugeFill;                  // shows the level as its fill amount
    std::array<engine::Handle<engine::Image>, 3> itemImages;  // the loaded item, three times
    engine::Handle<engine::GameObject> fullIndicator;
    engine::Handle<engine::GameObject> autoOn, autoOff;
    engine::Handle<engine::GameObject> itemIcon;  // where flying items start

    bool isAuto = true;
    bool isFull = false;  // no card has a free number left: the gauge stays blocked
    bool isPowerUpEmpty = false;
    int currentItemIndex = 0;  // 0: nothing loaded
    float targetGaugeValue = 0;

    float Level() const { return _level; }
    void OnNumberMarked(engine::Object& sender,
                        const Tarsel::Code::Infrastructure::Events::Args::CardNumberMarkedEventArgs& args) override;
    engine::GameObject* ItemIcon() override { return itemIcon.Get(); }
    bool PrepareItem();
    void RefreshItem();
    void OnClickUse();
    void OnClickAuto();

protected:
    void Start() override;

private:
    engine::Routine Run();
    void Tick();
    void ConsumeItem();
    void ShowFail(const char* text);
    void ShowAutoState();

    float _level = 0;
};
