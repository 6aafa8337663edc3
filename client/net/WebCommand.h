/*
 * Pairs a request, already turned into JSON, with the typed handler for its answer. MakeForm
 * builds the command, and the transport later reads the request and gives the answer text to
 * DoCallback. That text is parsed, wrapped if needed, checked and converted before the handler
 * sees it. A problem found on the way comes back as a reason string, and the handler is not
 * called.
 */
#pragma once
#include "client/net/WebCommandBase.h"
#include "protocol/JsonMapping.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

template <class RES_PACKET>
using NetReqCompleteHandler = std::function<void(const RES_PACKET&)>;

// One command whose answer is read as RES_PACKET.
template <class RES_PACKET>
class WebCommand final : public WebCommandBase, public std::enable_shared_from_this<WebCommand<RES_PACKET>> {
public:
    NetReqCompleteHandler<RES_PACKET> OnComplete;
    nlohmann::json req;
    std::string packetShell;  // "" or the member a bare-array answer is read under
    // Members the answer must carry (after the shell), and whether a non-zero code is a
    // failure of the exchange itself rather than an answer for the caller.
    std::vector<std::string> requiredMembers;
    // Must be set, like requiredMembers, before the command is posted.
    bool refuseNonZeroCode = false;

    template <class REQ>
    static std::shared_ptr<WebCommand> MakeForm(const std::string& baseUrl, std::string subUrl, const REQ& request,
                                                NetReqCompleteHandler<RES_PACKET> callback, std::string packetShell) {
        // MakeParam calls shared_from_this, which works only on an object a shared_ptr already
        // owns, hence make_shared.
        auto command = std::make_shared<WebCommand>();
        command->subUrl = std::move(subUrl);
        // The record is converted now, so the caller's copy may change or go away while the
        // command is in flight.
        command->req = protocol::ToJson(request);
        command->OnComplete = std::move(callback);
        command->packetShell = std::move(packetShell);
        return command->MakeParam(baseUrl + command->subUrl);
    }

    std::shared_ptr<WebCommand> MakeParam(std::string url) {
        URL = std::move(url);
        return this->shared_from_this();
    }

    const nlohmann::json& GetReqPacketBase() const override { return req; }

    std::string DoCallback(const std::string& jsonData) override {
        // With exceptions turned off, bad text gives a discarded value, which the next line tests.
        auto json = nlohmann::json::parse(jsonData, nullptr, false);
        if (json.is_discarded()) return "answer is not JSON";
        // With the shell "items" an answer [1,2] becomes {"items":[1,2]}, which a record with a
        // member of that name can read.
        if (!packetShell.empty()) {
            nlohmann::json wrapped = nlohmann::json::object();
            wrapped[packetShell] = std::move(json);
            json = std::move(wrapped);
        }
        // Tested before `code`, so a refusal that lacks a required member is reported as the
        // missing member. A null member counts as missing.
        for (const auto& member : requiredMembers) {
            if (!json.is_object() || !json.contains(member) || json[member].is_null())
                return "answer without " + member;
        }
        auto answer = protocol::FromJson<RES_PACKET>(json);
        if (!answer) return "unreadable answer: " + answer.ErrorText();
        // Without the flag a non-zero code still reaches the handler, which applies its own
        // refusal policy.
        if (refuseNonZeroCode && answer->code != 0) return "refused with code " + std::to_string(answer->code);
        if (OnComplete) OnComplete(*answer);
        return {};
    }
};
