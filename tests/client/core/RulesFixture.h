#pragma once
// A small match without the engine: one board, a collection, cards, a scheduler on a virtual
// clock, and a recorder for the sounds the rules play.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/rules/CalledNumbersBoard.h"
#include "client/core/rules/SoundPlayer.h"
#include "client/core/rules/collections/BingoCardsCollection.h"
#include "client/core/rules/generators/SeededRandomSource.h"
#include "client/core/rules/models/BingoCardModel.h"
#include "client/match/GameDataManager.h"

namespace rules_test {

using namespace Tarsel::Code::Infrastructure;
using Models::BingoCardModel;
using Models::NumberGrid;

// Delayed actions run when the virtual clock passes their time, in order; a delay of 0 runs
// on the next Advance, never inside Schedule.
class ManualScheduler final : public Core::Interfaces::IScheduler {
public:
    void Schedule(float delaySeconds, std::function<void()> action) override {
        _pending.push_back({_now + delaySeconds, _sequence++, std::move(action)});
    }
    void Advance(float seconds) {
        float until = _now + seconds;
        for (;;) {
            auto next = std::min_element(_pending.begin(), _pending.end(), [](const Entry& a, const Entry& b) {
                return a.at != b.at ? a.at < b.at : a.sequence < b.sequence;
            });
            if (next == _pending.end() || next->at > until + 1e-6f) break;
            _now = std::max(_now, next->at);
            auto action = std::move(next->action);
            _pending.erase(next);
            action();
        }
        _now = until;
    }
    std::size_t PendingCount() const { return _pending.size(); }

private:
    struct Entry {
        float at;
        int sequence;
        std::function<void()> action;
    };
    float _now = 0;
    int _sequence = 0;
    std::vector<Entry> _pending;
};

class SoundRecorder final : public Core::Interfaces::ISoundPlayer {
public:
    void PlaySfx(std::string_view name) override { sfx.emplace_back(name); }
    void PlayVoice(int index) override { voices.push_back(index); }
    int Count(const std::string& name) const { return static_cast<int>(std::count(sfx.begin(), sfx.end(), name)); }
    std::vector<std::string> sfx;
    std::vector<int> voices;
};

// Keeps what the card showed, one line per call ("fail 1 0 -5 xp").
class PresenterLog final : public Views::Interfaces::ICardPresenter {
public:
    void ShowSuccessMark(int r, int c, int n) override { Add("success", r, c, std::to_string(n)); }
    void ShowBingoMark(int r, int c, int n) override { Add("bingo", r, c, std::to_string(n)); }
    void ShowFailText(int r, int c, const std::string& text) override { Add("fail", r, c, text); }
    void ShowBingoEffect(IdleEffectType kind, bool clear) override {
        lines.push_back("burst " + std::to_string(static_cast<int>(kind)) + (clear ? " clear" : ""));
    }
    void ShowMarkedItemEffect(int r, int c, IdleEffectType kind) override {
        Add("marked-item", r, c, std::to_string(static_cast<int>(kind)));
    }
    void ShowFlyingEffect(int r, int c, FlyingEffectType kind) override {
        Add("fly", r, c, std::to_string(static_cast<int>(kind)));
    }
    void ShowItem(int r, int c, IdleEffectType kind) override {
        Add("item", r, c, std::to_string(static_cast<int>(kind)));
    }
    void RemoveItem(int r, int c) override { Add("item-gone", r, c, ""); }
    void ShowEndMark(int r, int c) override { Add("end", r, c, ""); }
    void SetInputEnabled(bool enabled) override { lines.push_back(enabled ? "input on" : "input off"); }
    int Count(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    std::vector<std::string> lines;

private:
    void Add(const char* what, int r, int c, const std::string& rest) {
        lines.push_back(std::string(what) + " " + std::to_string(r) + " " + std::to_string(c) +
                        (rest.empty() ? "" : " " + rest));
    }
};

// Row r holds 1+r, 16+r, the N column 31, 32, 76, 33, 34, then 46+r and 61+r.
inline NumberGrid StandardGrid() {
    NumberGrid grid{};
    const int n[5] = {31, 32, 76, 33, 34};
    for (int r = 0; r < 5; ++r) grid[r] = {1 + r, 16 + r, n[r], 46 + r, 61 + r};
    return grid;
}

// A card with the given B, I, N (four numbers), G and O columns.
inline NumberGrid GridOf(std::array<int, 5> b, std::array<int, 5> i, std::array<int, 4> n, std::array<int, 5> g,
                         std::array<int, 5> o) {
    NumberGrid grid{};
    const int nColumn[5] = {n[0], n[1], 76, n[2], n[3]};
    for (int r = 0; r < 5; ++r) grid[r] = {b[r], i[r], nColumn[r], g[r], o[r]};
    return grid;
}

// The standard grid with the B and O columns moved to other numbers, so that only I, N and G
// are shared with it.
inline NumberGrid OtherGrid() {
    NumberGrid grid = StandardGrid();
    for (int r = 0; r < 5; ++r) {
        grid[r][0] = 6 + r;
        grid[r][4] = 66 + r;
    }
    return grid;
}

class RulesMatch : public testing::Test {
protected:
    RulesMatch() : random(7), collection(match, random), board(collection) {
        match.remainBingo = 20;
        Core::SoundPlayer::Set(&sound);
    }
    ~RulesMatch() override {
        cards.clear();
        Core::SoundPlayer::Set(nullptr);
    }

    // A card as the match builds it; its centre is daubed on the next update.
    BingoCardModel& AddCard(const NumberGrid& grid = StandardGrid()) {
        cards.push_back(
            std::make_unique<BingoCardModel>(grid, static_cast<int>(cards.size()),
                                             Models::CardServices{match, board, collection, scheduler, &presenter}));
        scheduler.Advance(0);
        return *cards.back();
    }
    void Call(std::initializer_list<int> numbers) {
        for (int n : numbers) board.OnBallCalled(n);
    }
    static std::pair<int, int> Where(const BingoCardModel& card, int number) {
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                if (card.Cell(r, c).number == number) return {r, c};
        ADD_FAILURE() << number << " is not on the card";
        return {0, 0};
    }
    Models::DaubResult Touch(BingoCardModel& card, int number) {
        auto [r, c] = Where(card, number);
        return card.Clicked(r, c);
    }
    // Calls each number and touches it on the card.
    void CallAndDaub(BingoCardModel& card, const std::vector<int>& numbers) {
        for (int n : numbers) {
            board.OnBallCalled(n);
            Touch(card, n);
        }
    }

    GameDataManager match;
    Generators::SeededRandomSource random;
    Collections::BingoCardsCollection collection;
    Core::CalledNumbersBoard board;
    ManualScheduler scheduler;
    SoundRecorder sound;
    PresenterLog presenter;
    std::vector<std::unique_ptr<BingoCardModel>> cards;
};

inline std::string Slug(std::string text) {
    for (char& ch : text)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return text;
}

}  // namespace rules_test
