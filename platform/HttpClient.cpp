/*
 * Runs HTTP requests on the caller's thread without waiting, using libcurl's multi interface.
 * Start checks the address and headers, then either hands a Transfer to libcurl or queues a
 * refusal. Poll must be called regularly: it moves the transfers along and runs the callbacks, for
 * refusals as well, so no callback runs inside Post or Get. Destroying the client drops unfinished
 * requests without calling back.
 */
#include "platform/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace platform {

// Owns what libcurl points to during one request: header list, body, answer and error buffer. It
// must stay at one address until its handle is removed, hence the unique_ptr.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string answer;
    std::size_t maxAnswerBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpCallback done;

    ~Transfer() {
        curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t OnData(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        size_t length = size * count;
        // An answer of exactly the limit passes. With a limit of 100 and 90 bytes held, a chunk of
        // 20 is refused whole, since 110 is over.
        if (transfer.answer.size() + length > transfer.maxAnswerBytes) {
            transfer.tooLarge = true;
            return 0;  // makes libcurl end the transfer with a write error
        }
        transfer.answer.append(data, length);
        return length;
    }
};

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

struct UrlCheck {
    std::string refusal;  // empty when the address may be used
    bool loopback = false;
};

UrlCheck CheckUrl(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string scheme, host;
    // With no flags set, libcurl guesses no scheme. An address without one fails here, leaves
    // scheme empty and is refused below.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) scheme = Lower(part);
        curl_free(part);
        part = nullptr;
        if (curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) host = Lower(part);
        curl_free(part);
    }
    curl_url_cleanup(parsed);
    if (scheme != "http" && scheme != "https") return {"not an http or https address", false};
    bool loopback = IsLoopbackHost(host);
    if (scheme == "http" && !loopback)
        return {"plain http is allowed only for loopback hosts; refused to send to " + host, false};
    return {"", loopback};
}

}  // namespace

HttpClient::HttpClient(HttpSettings settings) : _settings(settings) {
    // A function-local static, so libcurl's global setup runs once, before the first client makes
    // its handle.
    static const CURLcode globalInit = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)globalInit;
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Handles leave the multi handle before clear() destroys them, and the multi handle goes last.
    for (auto& transfer : _transfers) curl_multi_remove_handle(_multi, transfer->easy);
    _transfers.clear();
    curl_multi_cleanup(_multi);
}

void HttpClient::Post(const std::string& url, const HttpHeaders& headers, std::string body, HttpCallback done) {
    Start(url, headers, std::move(body), std::move(done));
}

void HttpClient::Get(const std::string& url, const HttpHeaders& headers, HttpCallback done) {
    Start(url, headers, std::nullopt, std::move(done));
}

// Counts refusals still waiting for Poll, so zero means no callback is pending from before the
// last Poll.
std::size_t HttpClient::InFlight() const { return _transfers.size() + _refused.size(); }

void HttpClient::Start(const std::string& url, const HttpHeaders& headers, std::optional<std::string> body,
                       HttpCallback done) {
    auto check = CheckUrl(url);
    // A line break in a header would let its value smuggle in headers of its own.
    bool brokenHeader = std::any_of(headers.begin(), headers.end(), [](const auto& header) {
        return (header.first + header.second).find_first_of("\r\n") != std::string::npos;
    });
    if (check.refusal.empty() && brokenHeader) check.refusal = "a request header holds a line break; not sent";
    if (!check.refusal.empty()) {
        HttpAnswer refused;
        refused.error = check.refusal;
        // Answered at the next Poll like any other failure, so callers need not expect a callback
        // during their own call.
        _refused.emplace_back(std::move(done), std::move(refused));
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    transfer->maxAnswerBytes = _settings.maxAnswerBytes;
    transfer->done = std::move(done);
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as an ordinary answer with its 3xx status. Following it would reach an
    // address CheckUrl has not seen.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_settings.timeout.count()));
    // Stops an answer early when the server announces too large a size; OnData counts the bytes
    // that really arrive, announced or not.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_settings.maxAnswerBytes));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // A proxy from the environment must not carry a loopback exchange off the machine in clear.
    if (check.loopback) curl_easy_setopt(easy, CURLOPT_PROXY, "");
    for (const auto& [name, value] : headers)
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    // Having a body at all makes this a POST, even an empty one; Get passes nullopt.
    if (body) {
        // No "100 continue" round trip for large bodies.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        // Moved into the transfer first, because CURLOPT_POSTFIELDS keeps the pointer and does not
        // copy the bytes.
        transfer->body = std::move(*body);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        // An explicit length lets the body hold zero bytes; otherwise libcurl would stop at the
        // first one.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    }
    // libcurl does not copy the list either; ~Transfer frees it.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_multi_add_handle(_multi, easy);
    _transfers.push_back(std::move(transfer));
}

void HttpClient::Poll() {
    // Callbacks run after the bookkeeping, so they may start new requests.
    auto finished = std::move(_refused);
    // A moved-from container has no promised content, so it is emptied explicitly.
    _refused.clear();
    if (!_transfers.empty()) {
        int running = 0;
        // Does what is possible now and returns without waiting for the network.
        curl_multi_perform(_multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(_transfers.begin(), _transfers.end(),
                                   [&](const auto& t) { return t->easy == message->easy_handle; });
            if (it == _transfers.end()) continue;
            auto& transfer = **it;
            // Copied out because the message is no longer valid once its handle is removed below.
            CURLcode code = message->data.result;
            HttpAnswer answer;
            if (code == CURLE_OK) {
                // Means that an HTTP answer arrived, whatever its status: a 404 or 500 lands here
                // too, so callers must check status as well.
                answer.transportOk = true;
                curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &answer.status);
                answer.body = std::move(transfer.answer);
            } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                answer.error = "answer larger than " + std::to_string(_settings.maxAnswerBytes) + " bytes";
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                answer.error = "no answer within " + std::to_string(_settings.timeout.count()) + " ms";
            } else {
                // The general text for the code, followed by libcurl's detail for this request if
                // it wrote one.
                answer.error = curl_easy_strerror(code);
                if (transfer.errorText[0]) answer.error += std::string(" (") + transfer.errorText + ")";
            }
            curl_multi_remove_handle(_multi, transfer.easy);
            // Callback and answer move out before erase destroys the transfer.
            finished.emplace_back(std::move(transfer.done), std::move(answer));
            _transfers.erase(it);
        }
    }
    // Walks a local list, so a callback that starts a request changes only the members; a request
    // refused here is answered at the next Poll.
    for (auto& [done, answer] : finished)
        if (done) done(answer);
}

}  // namespace platform
