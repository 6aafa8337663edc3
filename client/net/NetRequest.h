#pragma once
#include "client/net/NetworkManager.h"
#include "client/net/OnRefusal.h"
#include "client/net/WebCommand.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// What every request operation shares: a record with the common members, a command for the
// endpoint's path and shell, sent with or without the token as the command table says, and the
// callers' convention for a refused answer (`if (NetRequestBuyItem::Refused(res)) return;`).
template <const auto& Command, OnRefusal Policy>
struct NetRequest {
    using CommandType = std::remove_cvref_t<decltype(Command)>;
    using RequestRecord = typename CommandType::Request;
    using Answer = typename CommandType::Answer;
    using Callback = NetReqCompleteHandler<Answer>;

    static constexpr OnRefusal onRefusal = Policy;

    static bool Refused(const Answer& answer) { return NetworkManager::Instance().Refused(answer, Policy); }

protected:
    static RequestRecord NewRecord() { return NetworkManager::Instance().NewRequest<RequestRecord>(); }

    static std::shared_ptr<WebCommand<Answer>> MakeCommand(const RequestRecord& req, Callback callback) {
        return WebCommand<Answer>::MakeForm(NetworkManager::Instance().URL(), std::string(Command.path), req,
                                            std::move(callback), std::string(Command.shell));
    }

    static void Post(std::shared_ptr<WebCommandBase> cmd) {
        auto& net = NetworkManager::Instance();
        if (Command.needsToken)
            net.PostWithToken(std::move(cmd));
        else
            net.PostWithoutToken(std::move(cmd));
    }

    static void Send(const RequestRecord& req, Callback callback) { Post(MakeCommand(req, std::move(callback))); }
};
