/*
 * Holds the address, the token and the HTTP client behind the request operations, and decides
 * whether a command may go out. Commands pass on to the REST layer, whose failures come back
 * through ReportConnectionLost as one event. Start-up must install the instance before a request
 * operation runs.
 */
#include "client/net/NetworkManager.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace {

// Not owned: the program that installs the manager also keeps it alive.
NetworkManager* instance = nullptr;

// Endpoint paths are appended directly to the base, so a base ending in "/v1//" is cut to "/v1".
std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

platform::HttpSettings HttpSettingsOf(const NetSettings& settings) {
    platform::HttpSettings http;
    http.timeout = settings.timeout;
    http.maxAnswerBytes = settings.maxAnswerBytes;
    return http;
}

}  // namespace

// The later members read _settings rather than the parameter, which has been moved from by then.
// _api keeps a reference to _http, so _http must be constructed first.
NetworkManager::NetworkManager(NetSettings settings, DeviceFacts device, std::function<std::string()> currentUid)
    : _settings(std::move(settings)),
      _device(std::move(device)),
      _currentUid(std::move(currentUid)),
      _url(WithoutTrailingSlash(_settings.strURLLists[static_cast<int>(_settings.ConnectURL)])),
      _http(HttpSettingsOf(_settings)),
      _api(_http, [this](const std::string& reason) { ReportConnectionLost(reason); }) {}

NetworkManager& NetworkManager::Instance() {
    if (!instance) throw std::logic_error("NetworkManager used before start-up installed it");
    return *instance;
}

void NetworkManager::SetInstance(NetworkManager* manager) { instance = manager; }

void NetworkManager::SetServerUrl(std::string url) { _url = WithoutTrailingSlash(std::move(url)); }

void NetworkManager::PostWithToken(std::shared_ptr<WebCommandBase> cmd) {
    if (_token.empty()) {
        spdlog::debug(" >>> {} not sent: not signed in", cmd->URL);
        ReportConnectionLost("not signed in");
        return;
    }
    _api.PostWithToken(std::move(cmd), _token);
}

bool NetworkManager::PostInBackground(std::shared_ptr<WebCommandBase> cmd, RestApi::Failed failed) {
    // Unlike PostWithToken this raises no event; false tells the caller that nothing was sent and
    // that `failed` will not be called.
    if (_token.empty() || _url.empty()) return false;
    _api.PostWithToken(std::move(cmd), _token, std::move(failed));
    return true;
}

void NetworkManager::PostWithoutToken(std::shared_ptr<WebCommandBase> cmd) { _api.Post(std::move(cmd)); }

bool NetworkManager::Refused(const ResPacketBase& answer, OnRefusal how) {
    // Code 0 is success under every policy. StopSilently falls through to the final return, so it
    // stops the caller without an event.
    if (how == OnRefusal::NotChecked || answer.code == 0) return false;
    if (how == OnRefusal::OpenDisconnectedPopup)
        ReportConnectionLost("refused with code " + std::to_string(answer.code));
    return true;
}

void NetworkManager::ReportConnectionLost(const std::string& reason) {
    ConnectionLost.Raise(*this, ConnectionLostArgs{reason});
}
