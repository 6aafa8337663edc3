#pragma once
#include <deque>
#include <optional>

#include "client/daily/DailyBingoCardView.h"
#include "client/daily/DailyFlow.h"
#include "client/result/RankScroll.h"
#include "client/ui/Popup.h"
#include "engine/base/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "protocol/MatchRecords.h"

// The day's bingo card, played one server-drawn ball per press. Each answer's line rewards join
// one queue shown one popup after another, however quickly the balls are called.
class PopupDailyBingo final : public Popup {
public:
    static constexpr float rewardDelay = 1.0f;

    DailyFlow flow;
    engine::Handle<engine::GameObject> bingoEffectRoot;
    engine::Text* remainTimeText = nullptr;
    DailyBingoCardView* bingoCard = nullptr;
    engine::Text* bingoBallCount = nullptr;
    RankScroll* rankScroll = nullptr;
    DailyBingoRewardBoard* rewardBoard = nullptr;
    engine::Handle<engine::GameObject> noFriendObj;
    engine::Handle<engine::Button> callButton;
    std::deque<PacketCallBallRewardList> rewardQueue;

    void OnClickCallBingoBall();
    void OnClickFriend();
    void OnPopupShow() override;
    void OnPopupOpenAnimationStart() override;
    void OnPopupOpenAnimationComplete() override;

    bool AwaitingAnswer() const { return _awaiting; }
    // Reward popups opened by this popup since it was opened.
    int RewardsShown() const { return _rewardsShown; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void OnAnswer(const ResPacketCallBall& res);
    void ShowCalledBall(const PacketCallBallData& data);
    void ShowNextReward();
    void RefreshCallButton();

    bool _awaiting = false;
    bool _greeted = false;  // the ball count was shown since this popup opened
    bool _chainRunning = false;
    std::optional<double> _firstRewardAt;  // game time the chain shows its first popup
    bool _leaving = false;
    int _rewardsShown = 0;
};

// Shown over the card when it opens with balls in hand.
class PopupDailyBingoReceiveBalls final : public Popup {
public:
    engine::Text* receiveBallText = nullptr;
    void OnPopupShow() override;
};

// Out of balls: a video for more, or friends to ask.
class PopupDailyBingoNoBalls final : public Popup {
public:
    engine::Handle<engine::Button> adButton;
    void OnClickAd();
    void OnClickFriend();
    bool AwaitingAnswer() const { return _awaiting; }

private:
    bool _awaiting = false;
};

// The "how to play" tooltip of the card.
class DailyBingoInfoIcon final : public engine::Component,
                                 public engine::PointerEnterHandler,
                                 public engine::PointerDownHandler {
public:
    void OnPointerEnter(engine::PointerEventData&) override { Show(); }
    void OnPointerDown(engine::PointerEventData&) override { Show(); }

private:
    void Show();
};

// Asking friends opens the friends list once it exists; until then the press is logged once.
void AskFriendsForBalls();
