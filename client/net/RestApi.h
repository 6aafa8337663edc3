#pragma once
#include "client/net/WebCommandBase.h"
#include "platform/HttpClient.h"

#include <functional>
#include <memory>
#include <string>

// Sends one command as a JSON POST and hands the answer text to the command in the frame
// loop. A failed exchange, an HTTP error status or an answer the command cannot read goes to
// `failed` instead, and the command's callback is never called.
class RestApi {
public:
    using Failed = std::function<void(const std::string& reason)>;

    RestApi(platform::HttpClient& http, Failed failed);

    void Post(std::shared_ptr<WebCommandBase> cmd);
    void PostWithToken(std::shared_ptr<WebCommandBase> cmd, const std::string& token);
    // The same, with this command's failures going to `failed` instead.
    void PostWithToken(std::shared_ptr<WebCommandBase> cmd, const std::string& token, Failed failed);

private:
    void Send(std::shared_ptr<WebCommandBase> cmd, platform::HttpHeaders headers, Failed failed);

    platform::HttpClient& _http;
    Failed _failed;
};
