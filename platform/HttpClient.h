#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpSettings {
    std::chrono::milliseconds timeout{30000};  // whole exchange; past it the request fails
    std::size_t maxAnswerBytes = 16 * 1024 * 1024;
};

struct HttpAnswer {
    bool transportOk = false;  // false: no complete HTTP answer (see error)
    long status = 0;           // HTTP status when transportOk
    std::string body;
    std::string error;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;
using HttpCallback = std::function<void(const HttpAnswer&)>;

// Requests run in the background of libcurl's multi interface; Poll() advances them without
// blocking and calls each callback, on the caller's thread, once its exchange is over.
// TLS peers and host names are always verified; plain http is refused for anything but
// loopback hosts. Header values are never logged: they carry the access token.
class HttpClient {
public:
    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Post(const std::string& url, const HttpHeaders& headers, std::string body, HttpCallback done);
    void Get(const std::string& url, const HttpHeaders& headers, HttpCallback done);
    void Poll();
    std::size_t InFlight() const;

private:
    struct Transfer;
    void Start(const std::string& url, const HttpHeaders& headers, std::optional<std::string> body, HttpCallback done);

    HttpSettings _settings;
    void* _multi = nullptr;  // CURLM, kept out of this header
    std::vector<std::unique_ptr<Transfer>> _transfers;
    std::vector<std::pair<HttpCallback, HttpAnswer>> _refused;  // answered on the next Poll
};

}  // namespace platform
