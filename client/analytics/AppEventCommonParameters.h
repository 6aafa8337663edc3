#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "client/analytics/ParamType.h"
#include "client/data/GlobalSetting.h"
#include "platform/AppEventLog.h"
#include "protocol/AppEventCatalog.h"
#include "protocol/DateTime.h"

class PlayerDataManager;
class SpecDataManager;
struct GameDataManager;

// The player parameters, read at the moment an event is sent: an event sent right after an
// answer carries the state that answer set.
class AppEventCommonParameters {
public:
    struct Sources {
        const PlayerDataManager* player = nullptr;
        const SpecDataManager* spec = nullptr;
        const GameDataManager* match = nullptr;
        std::function<bool()> inMatchScene;  // the match scene is the one shown
        std::function<std::chrono::system_clock::time_point()> now;
        StoreMarket market = GlobalSetting::storeMarket;
    };

    explicit AppEventCommonParameters(Sources sources) : _sources(std::move(sources)) {}

    // Each player parameter the event lists, in its order.
    void SetCommonParamList(platform::AppEventParams& params, const protocol::events::EventSpec& event) const;
    void SetParam(platform::AppEventParams& params, ParamType type) const;

    const PlayerDataManager& Player() const { return *_sources.player; }
    std::string GetPlatformName() const { return GlobalSetting::PlatformName(_sources.market); }
    int GetDurationAfterAccountCreated() const;
    int GetDurationAfterLastPay() const;
    int GetDurationAfterPrevAccess() const;

    // Whole days from `stored` to `now` as the events count them (see the .cpp).
    enum class DayCountOf { Install, LastPurchase, LastLogin };
    static int DayCount(const protocol::DateTime& stored, std::chrono::system_clock::time_point now, DayCountOf kind);

private:
    bool InMatchScene() const { return _sources.match && _sources.inMatchScene && _sources.inMatchScene(); }

    Sources _sources;
};
