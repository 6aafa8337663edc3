#pragma once
#include "client/core/rules/events/args/BingoBallGeneratedEventArgs.h"
#include "client/match/GameDataManager.h"
#include "client/net/NetRequestsMatch.h"
#include "client/play/ItemGaugeView.h"
#include "engine/Component.h"
#include "engine/base/Handle.h"

namespace Tarsel::Code::Scripts {

// Runs one match in the match scene: asks the server for it, deals and lays out the cards,
// plays the opening, calls the balls, lets the other players of the room win bingos, counts
// the room down at the end and hands the cards' results to the result popup.
class GameController final : public engine::Component {
public:
    static constexpr float startRequestDelay = 1.0f;
    static constexpr float itemStepSeconds = 0.5f;
    static constexpr float goVoiceDelay = 1.12f;
    static constexpr float resultPopupDelay = 1.0f;
    static constexpr const char* readyText = "Searching for players";

    // Scene wiring.
    GameDataManager* match = nullptr;
    engine::Handle<ItemGaugeView> itemGaugeView;

    bool isEndCountdown = false;

    void ItemUseLogic(int itemIndex);
    void EndGame();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartAsBingoLayout();
    void NetworkProcess(const NetRequestGameStart::Answer& answer);
    void StartProcess();
    void InitRoomStats();
    void OnItemUseStated(engine::Object& sender, const ItemUseStatedEventArgs& args);
    void OnBingoBallGenerated(engine::Object& sender,
                              const Infrastructure::Events::Args::BingoBallGeneratedEventArgs& args);
    void EndAtZero();

    engine::Routine ProcessInitRoomStats();
    engine::Routine ProcessCountUp(float* value, int target, int step);
    engine::Routine ProcessCountUp(int* value, int target, int step);
    engine::Routine ProcessInitItemSet();
    engine::Routine ProcessReadyText();
    engine::Routine ProcessDecreaseRemainBingoCount();
    engine::Routine ProcessEndBingoLeft();
    engine::Routine ProcessEndGame();

    engine::RoutineId _endGameSequence;
    bool _ended = false;
    bool _awaitingStart = false;
};

}  // namespace Tarsel::Code::Scripts
