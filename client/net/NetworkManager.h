#pragma once
#include "client/net/NetSettings.h"
#include "client/net/OnRefusal.h"
#include "client/net/RestApi.h"
#include "client/net/WebCommandBase.h"
#include "engine/base/Event.h"
#include "platform/HttpClient.h"
#include "protocol/Envelope.h"

#include <functional>
#include <memory>
#include <string>

struct SignedInArgs {};

struct ConnectionLostArgs {
    std::string reason;  // for the log; never shown to the player
};

// The one sender of server commands: base address, access token and the HTTP client, which
// the frame loop polls once per frame. The token lives in memory only and is never logged.
class NetworkManager {
public:
    NetworkManager(NetSettings settings, DeviceFacts device, std::function<std::string()> currentUid);
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // The instance the request operations use; the program installs it at start-up.
    static NetworkManager& Instance();
    static void SetInstance(NetworkManager* manager);

    // Raised when an exchange fails, an answer cannot be read, a token command is sent before
    // sign-in, or a caller's convention says a refusal loses the connection. The UI wires it
    // to the connection-lost popup.
    engine::Event<ConnectionLostArgs, NetworkManager> ConnectionLost;
    engine::Event<SignedInArgs, NetworkManager> SignedIn;

    const std::string& URL() const { return _url; }
    // An explicit server address (the command line's --server) in place of the configured one.
    void SetServerUrl(std::string url);
    // A new token is a new sign-in; what waited for one (a purchase to report) hears of it.
    void SetToken(std::string token) {
        _token = std::move(token);
        if (!_token.empty()) SignedIn.Raise(*this, {});
    }
    bool HasToken() const { return !_token.empty(); }
    void SetPushPlayerId(std::string id) { _pushPlayerId = std::move(id); }
    const std::string& PushPlayerId() const { return _pushPlayerId; }
    const std::string& AdminPassword() const { return _settings.adminPassword; }

    // A request record with the four common members filled in.
    template <class REQ>
    REQ NewRequest() const {
        REQ req;
        req.uid = _currentUid();
        req.platform = "android";
        req.device_id = _device.deviceId;
        req.user_version = _device.appVersion;
        return req;
    }

    void PostWithToken(std::shared_ptr<WebCommandBase> cmd);
    void PostWithoutToken(std::shared_ptr<WebCommandBase> cmd);

    // Once per frame: advances the exchanges and runs the callbacks of those that ended.
    void Poll() { _http.Poll(); }
    std::size_t InFlight() const { return _http.InFlight(); }

    // The callers' convention for a non-zero code: true when the caller must stop.
    bool Refused(const ResPacketBase& answer, OnRefusal how);
    void ReportConnectionLost(const std::string& reason);

private:
    NetSettings _settings;
    DeviceFacts _device;
    std::function<std::string()> _currentUid;
    std::string _url;
    std::string _token;
    std::string _pushPlayerId;
    platform::HttpClient _http;
    RestApi _api;
};
