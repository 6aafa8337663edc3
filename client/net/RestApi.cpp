/*
 * Carries a command through its HTTP exchange. The public methods choose headers and a failure
 * handler, and Send serialises the record and posts it. When the exchange ends, the answer is
 * tested for transport, then status, then content, and the first problem found goes to the failure
 * handler.
 */
#include "client/net/RestApi.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>

RestApi::RestApi(platform::HttpClient& http, Failed failed) : _http(http), _failed(std::move(failed)) {}

void RestApi::Post(std::shared_ptr<WebCommandBase> cmd) {
    Send(std::move(cmd), {{"Content-Type", "application/json"}}, _failed);
}

void RestApi::PostWithToken(std::shared_ptr<WebCommandBase> cmd, const std::string& token) {
    PostWithToken(std::move(cmd), token, _failed);
}

void RestApi::PostWithToken(std::shared_ptr<WebCommandBase> cmd, const std::string& token, Failed failed) {
    Send(std::move(cmd), {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}},
         std::move(failed));
}

void RestApi::Send(std::shared_ptr<WebCommandBase> cmd, platform::HttpHeaders headers, Failed failed) {
    // Invalid UTF-8 in a string is written as the replacement character; the default error handler
    // would throw from dump instead.
    std::string body = cmd->GetReqPacketBase().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Copied first, because cmd is moved into the callback within the same call and could already
    // be empty when the other arguments are evaluated.
    std::string url = cmd->URL;
    // The callback owns the command and the failure handler, which keeps both alive until the
    // exchange ends.
    _http.Post(url, headers, std::move(body),
               [cmd = std::move(cmd), failed = std::move(failed)](const platform::HttpAnswer& answer) {
                   if (!answer.transportOk) {
                       spdlog::debug(" <<< {} failed: {}", cmd->URL, answer.error);
                       failed(answer.error);
                       return;
                   }
                   // Statuses below 400 go on to the command, so a refusal sent with status 200 is
                   // judged by its `code`.
                   if (answer.status >= 400) {
                       spdlog::debug(" <<< {} failed: HTTP {}", cmd->URL, answer.status);
                       failed("HTTP status " + std::to_string(answer.status));
                       return;
                   }
                   if (cmd->logAnswer)
                       spdlog::debug(" <<< {} <<< {}", cmd->URL, answer.body);
                   else
                       spdlog::debug(" <<< {} <<< ({} bytes, not logged: it carries the access token)", cmd->URL,
                                     answer.body.size());
                   std::string why;
                   try {
                       // An exception from the caller's own handler also surfaces here, so
                       // `failed` can follow a callback that had already begun.
                       why = cmd->DoCallback(answer.body);
                   } catch (const std::exception& e) {
                       // A failing handler must not take the other answers of this frame with it; the
                       // screen it belonged to is left to the connection-lost path.
                       why = std::string("answer handler failed: ") + e.what();
                   }
                   if (!why.empty()) {
                       spdlog::debug(" <<< {} rejected: {}", cmd->URL, why);
                       failed(why);
                   }
               });
}
