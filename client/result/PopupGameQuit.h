#pragma once
#include <array>
#include <chrono>
#include <utility>
#include <vector>

#include "client/play/IGameResultPopup.h"
#include "client/result/MatchFlow.h"
#include "client/result/RankMove.h"
#include "client/result/RankScroll.h"
#include "client/result/ResultTally.h"
#include "client/result/RewardItemIcon.h"
#include "client/ui/Popup.h"
#include "engine/Routine.h"
#include "engine/base/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "protocol/MatchRecords.h"

// The small result card of one card slot.
struct ResultBingoImage {
    engine::GameObject* root = nullptr;
    std::array<engine::Image*, 25> imageObjs{};
    std::array<engine::Text*, 25> numberTexts{};
    engine::GameObject* textBingoRootObj = nullptr;
    engine::Text* expText = nullptr;
    engine::Image* bingoImageObj = nullptr;

    void Show(const BingoUIData& data);
    void ShowExp(int exp, int bingoCount);
    void ShowExpTextOnly(int exp) { expText->text = std::to_string(exp); }
};

// The result of a match: settles it with the server once, then shows the count-ups, the
// pieces won and the rank move, and opens what the answer calls for.
class PopupGameQuit final : public Popup, public IGameResultPopup {
public:
    enum class Stage { Idle, Settling, Failed, Showing, Done };
    static constexpr int frontOrder = 30, backOrder = 5;  // the score's canvas over / under popups

    MatchFlow flow;
    RankScroll* rankScroll = nullptr;
    RankScrollItem* animationScrollItem = nullptr;
    engine::Text* addCoinText = nullptr;
    engine::Text* addItemText = nullptr;
    std::vector<RewardItemIcon*> rewardIconList;
    engine::Text* rankPercentText = nullptr;
    engine::Text* puzzleTitleText = nullptr;
    engine::Text* puzzleCountText = nullptr;
    engine::GameObject* scorePanelRootObj = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Canvas* scoreCanvas = nullptr;
    engine::GameObject* lightEffect = nullptr;
    engine::GameObject* totalScoreObj = nullptr;
    engine::GameObject* perfectDaublingObj = nullptr;
    engine::GameObject* doubleExpObj = nullptr;
    std::vector<engine::Image*> puzzlePieces;  // 16, lit when held
    std::array<ResultBingoImage, 4> bingoCountImages;
    engine::Text* remainTimeText = nullptr;
    std::chrono::sys_seconds endDateTime{};

    // Settles the match the records describe; a second call, or one with no open match, sends nothing.
    void SetPopup(const std::vector<BingoUIData>& datas);
    // As the match hands them over: one slot per card of the layout, empty slots left out.
    void SetPopup(const std::vector<std::optional<BingoUIData>>& cards) override;
    void NetworkProcess(const ResPacketGameEnd& res);
    Stage CurrentStage() const { return _stage; }
    const ResultTally& Tally() const { return _tally; }
    int TierBeforeNetwork() const { return _tierBeforeNetwork; }
    int FollowUpsOpen() const { return _followUps; }

    void OnPopupOpenAnimationStart() override;
    void OnPopupOpenAnimationComplete() override;
    void OnClickRestart();
    void OnClickQuit();
    void OnClickPuzzle();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetPopupLayerInput(bool enabled);
    void SetScoreLayer(bool front);
    void RefreshPuzzleInfo();
    void ShowScore(double value);
    // The current puzzle's pieces held before this match's `newPieces`, and its full count.
    std::pair<int, int> PuzzleCountBefore(std::size_t newPieces) const;
    void ShowRank();
    void CheckAndGetRankReward();
    void FollowUpClosed();
    engine::Routine processShowResult();
    engine::Routine processShowExps();
    engine::Routine processShowTotalExp();
    engine::Routine CountStage(double from, double to);
    engine::Routine MoveRankScroll();

    std::vector<BingoUIData> _datas;
    ResultTally _tally;
    int _tierBeforeNetwork = 0;
    Stage _stage = Stage::Idle;
    engine::Handle<engine::GraphicRaycaster> _popupInput;
    RankMove _rankMove;
    int _followUps = 0;
};
