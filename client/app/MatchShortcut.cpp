/*
 * Chains two server requests and a scene switch: the design tables, then a guest sign-in, then the
 * match. Each step starts from the answer to the one before, so a refused sign-in ends the chain
 * there.
 */
#include "client/app/MatchShortcut.h"

#include <spdlog/spdlog.h>

#include "client/app/AutoDauber.h"
#include "client/app/SceneControlManager.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"
#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsSpec.h"
#include "client/net/NetworkManager.h"
#include "engine/base/Handle.h"

void MatchShortcut::Start() {
    // The answer may arrive after this component is gone. The handle then gives null: the tables
    // are still stored, but the chain stops.
    engine::Handle<MatchShortcut> self(*this);
    NetRequestGetSpecData_All::Request([self](const ResPacketGetSpecData_All& res) {
        SpecDataManager::Instance().SetSpecAll(res);
        if (auto* shortcut = self.Get()) shortcut->SignIn();
    });
}

void MatchShortcut::SignIn() {
    engine::Handle<MatchShortcut> self(*this);
    NetRequestUserLogin::Request(1, "", "", [self](const ResPacketUserLogin& res) {
        if (NetRequestUserLogin::Refused(res)) return;  // the lost-connection notice is up
        // Token and user data are in place before the match scene loads.
        NetworkManager::Instance().SetToken(res.data.token);
        PlayerDataManager::Instance().SetDataByPacketUserDataInfo(res.data.user);
        if (auto* shortcut = self.Get()) shortcut->OpenMatch();
    });
}

void MatchShortcut::OpenMatch() {
    auto& match = GameDataManager::Instance();
    // Set before the switch, so the match scene finds its card layout when it is built.
    match.bingoCardsLayout = static_cast<Tarsel::Code::Infrastructure::Layout::BingoCardsLayout>(cards);
    spdlog::info("opening a match on {} cards{}", cards, autoplay ? ", daubing every call" : "");
    if (autoplay) GetGameObject().AddComponent<AutoDauber>();
    if (auto* scenes = SceneControlManager::Registered())
        scenes->LoadSceneAsync(SceneType::BingoGame, LoadingType::None, 0);
}
