/*
 * Runs the HTTP client against real servers on loopback, each listening on its own thread and on a
 * port the system picks. A test starts a request, then polls until nothing is in flight, since
 * callbacks run from Poll; what the server recorded is compared with what the client reported. The
 * tests cover delivery, time-outs, size limits, certificate checks, the rule that plain HTTP stays
 * on loopback, and requests made or dropped at awkward moments. A server is declared before its
 * client, so the client is destroyed first.
 */
#include "platform/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "tests/kit/TempDir.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Sends `total` bytes without announcing the length.
httplib::ContentProviderWithoutLength Chunks(size_t total) {
    // The server calls this again with a growing offset until done. For 100000 bytes that is 24
    // chunks of 4096 and a last one of 1696.
    return [total](size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
            sink.done();
            return true;
        }
        std::string chunk(std::min<size_t>(4096, total - offset), 'y');
        return sink.write(chunk.data(), chunk.size());
    };
}

// A loopback server that records what it was sent.
class LoopbackServer {
public:
    LoopbackServer() {
        _server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's threads while the test reads the same fields, so both
            // sides take the mutex.
            std::lock_guard lock(_mutex);
            _authorization = req.get_header_value("Authorization");
            _contentType = req.get_header_value("Content-Type");
            _body = req.body;
            ++_requests;
            res.set_content("got:" + req.body, "application/json");
        });
        _server.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        _server.Get("/bytes", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "application/octet-stream");
        });
        _server.Get("/chunked", [](const httplib::Request& req, httplib::Response& res) {
            auto total = std::stoul(req.get_param_value("n"));
            res.set_chunked_content_provider("application/octet-stream", Chunks(total));
        });
        _server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(_mutex);
            // Holds the answer back until the destructor releases it, or for 10 seconds at most.
            // The wait gives up the mutex meanwhile, so the accessors and other handlers are not
            // blocked.
            _release.wait_for(lock, 10s, [this] { return _released; });
            res.set_content("late", "text/plain");
        });
        // Binding comes before the thread starts, so the port is known by the time Url is used.
        // The constructor then returns only once the server is running.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        {
            // Setting the flag under the mutex keeps a /slow handler from missing the wake-up
            // between its check and its sleep.
            std::lock_guard lock(_mutex);
            _released = true;
        }
        // The slow handlers are let go before the stop, or the join could wait out the rest of
        // their 10 seconds.
        _release.notify_all();
        _server.stop();
        _thread.join();
    }

    // The scheme and host can be changed while the port stays, so a test can speak TLS to this
    // plain server or spell loopback another way.
    std::string Url(const std::string& path, const std::string& scheme = "http",
                    const std::string& host = "127.0.0.1") const {
        return scheme + "://" + host + ":" + std::to_string(_port) + path;
    }
    int Requests() {
        std::lock_guard lock(_mutex);
        return _requests;
    }
    std::string Authorization() {
        std::lock_guard lock(_mutex);
        return _authorization;
    }
    std::string ContentType() {
        std::lock_guard lock(_mutex);
        return _contentType;
    }
    std::string Body() {
        std::lock_guard lock(_mutex);
        return _body;
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _release;
    bool _released = false;
    int _requests = 0;
    std::string _authorization, _contentType, _body;
};

// Polls the way the frame loop does until the callback has run.
void Await(HttpClient& client) {
    // The deadline turns a request that never finishes into a failed expectation in the caller
    // instead of a test that hangs.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // The count is read anew on each round, so a request started by a callback is waited for as
    // well.
    while (client.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
}

HttpAnswer PostAndWait(HttpClient& client, const std::string& url, const HttpHeaders& headers, std::string body) {
    std::optional<HttpAnswer> answer;
    client.Post(url, headers, std::move(body), [&](const HttpAnswer& a) { answer = a; });
    Await(client);
    EXPECT_TRUE(answer.has_value()) << "no callback for " << url;
    // Without a callback the test is already marked as failed, and the default answer lets it run
    // on to its other checks.
    return answer.value_or(HttpAnswer{});
}

HttpAnswer GetAndWait(HttpClient& client, const std::string& url) {
    std::optional<HttpAnswer> answer;
    client.Get(url, {}, [&](const HttpAnswer& a) { answer = a; });
    Await(client);
    EXPECT_TRUE(answer.has_value()) << "no callback for " << url;
    return answer.value_or(HttpAnswer{});
}

// Binding to port 0 makes the system choose a free port, and getsockname tells which. The socket
// never listens and is closed again, so a connection to that port is refused.
int UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST(HttpClient, PostsTheBodyAndHeadersAndDeliversTheAnswerFromPoll) {
    LoopbackServer server;
    HttpClient client;
    std::optional<HttpAnswer> answer;
    client.Post(server.Url("/echo"), {{"Content-Type", "application/json"}, {"Authorization", "Bearer t0k3n"}},
                R"({"uid":"10002","name":"Zoë"})", [&](const HttpAnswer& a) { answer = a; });
    // Poll has not run yet, so even an answer that has already come in must not have reached the
    // callback.
    EXPECT_FALSE(answer) << "answers arrive only from Poll";
    Await(client);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->transportOk) << answer->error;
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, R"(got:{"uid":"10002","name":"Zoë"})");
    EXPECT_EQ(server.Authorization(), "Bearer t0k3n");
    EXPECT_EQ(server.ContentType(), "application/json");
}

TEST(HttpClient, TwoRequestsInOneFrameEachGetTheirOwnCallback) {
    LoopbackServer server;
    HttpClient client;
    std::vector<std::string> bodies;
    client.Post(server.Url("/echo"), {}, "one", [&](const HttpAnswer& a) { bodies.push_back(a.body); });
    client.Post(server.Url("/echo"), {}, "two", [&](const HttpAnswer& a) { bodies.push_back(a.body); });
    Await(client);
    // The two exchanges may finish in either order, so the bodies are sorted before they are
    // compared.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{"got:one", "got:two"}));
}

// transportOk tells whether an HTTP answer came back at all, not whether the server was content: a
// 500 keeps its status and body.
TEST(HttpClient, AnErrorStatusIsAnAnswerWithItsStatus) {
    LoopbackServer server;
    HttpClient client;
    auto answer = PostAndWait(client, server.Url("/fail"), {}, "{}");
    EXPECT_TRUE(answer.transportOk);
    EXPECT_EQ(answer.status, 500);
    EXPECT_EQ(answer.body, "boom");
}

TEST(HttpClient, ARefusedConnectionIsATransportFailure) {
    HttpClient client;
    auto answer = PostAndWait(client, "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/echo", {}, "{}");
    EXPECT_FALSE(answer.transportOk);
    EXPECT_FALSE(answer.error.empty());
}

TEST(HttpClient, AnExchangeThatOutlivesTheTimeOutFails) {
    LoopbackServer server;
    // The /slow handler holds its answer far longer than 200 ms, so the client's own limit ends
    // the exchange, and the error must name that limit.
    HttpClient client(HttpSettings{.timeout = 200ms});
    auto answer = GetAndWait(client, server.Url("/slow"));
    EXPECT_FALSE(answer.transportOk);
    EXPECT_NE(answer.error.find("200 ms"), std::string::npos) << answer.error;
}

TEST(HttpClient, AnswersBeyondTheLimitFailWhetherTheirSizeIsAnnouncedOrNot) {
    LoopbackServer server;
    HttpClient client(HttpSettings{.maxAnswerBytes = 100000});
    // The first path announces its length and the second does not, so for the second the limit can
    // only be noticed while bytes arrive. The limit itself still fits: 100000 bytes pass and
    // 100001 fail, with no partial body handed over.
    for (const char* path : {"/bytes", "/chunked"}) {
        SCOPED_TRACE(path);
        auto fits = GetAndWait(client, server.Url(std::string(path) + "?n=100000"));
        EXPECT_TRUE(fits.transportOk) << fits.error;
        EXPECT_EQ(fits.body.size(), 100000u);
        auto tooLarge = GetAndWait(client, server.Url(std::string(path) + "?n=100001"));
        EXPECT_FALSE(tooLarge.transportOk);
        EXPECT_TRUE(tooLarge.body.empty());
        EXPECT_NE(tooLarge.error.find("larger than 100000"), std::string::npos) << tooLarge.error;
    }
}

TEST(HttpClient, HttpsToAServerWithoutTlsFailsCleanly) {
    LoopbackServer server;
    HttpClient client(HttpSettings{.timeout = 5s});
    // The plain server cannot complete a TLS handshake, so no request reaches its handler. The
    // error text must not repeat the token from the header.
    auto answer = PostAndWait(client, server.Url("/echo", "https"), {{"Authorization", "Bearer secret"}}, "{}");
    EXPECT_FALSE(answer.transportOk);
    EXPECT_FALSE(answer.error.empty());
    EXPECT_EQ(answer.error.find("secret"), std::string::npos);
    EXPECT_EQ(server.Body(), "");
}

// Writes a self-signed certificate for 127.0.0.1 and its key as PEM files.
void WriteSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago until an hour from now, so the dates give no reason to refuse it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, and the key that signs below is the certificate's own:
    // that is what makes it self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // The address has to be listed as an IP alternative name to match the host in the URL. With
    // name and dates in order, the missing authority is the remaining ground for refusal.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    // The certificate takes a copy of the extension, so this one is freed here.
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    // The signature covers all the fields set above, so signing comes last.
    X509_sign(cert, key, EVP_sha256());
    FILE* out = std::fopen(certPath.c_str(), "w");
    PEM_write_X509(out, cert);
    std::fclose(out);
    out = std::fopen(keyPath.c_str(), "w");
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(key);
}

TEST(HttpClient, ACertificateNoTrustedAuthoritySignedIsRefusedEvenOnLoopback) {
    testkit::TempDir dir;
    auto cert = (dir.Path() / "cert.pem").string(), key = (dir.Path() / "key.pem").string();
    WriteSelfSignedCertificate(cert, key);
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    // Atomic because the handler counts on a server thread while the test reads the value on its
    // own.
    std::atomic<int> requests = 0;
    server.Post("/echo", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content("{}", "application/json");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);

    HttpClient client(HttpSettings{.timeout = 5s});
    auto answer = PostAndWait(client, "https://127.0.0.1:" + std::to_string(port) + "/echo",
                              {{"Authorization", "Bearer secret"}}, "{}");
    // The server is stopped and its thread joined before the checks, so the request count is
    // final.
    server.stop();
    thread.join();
    EXPECT_FALSE(answer.transportOk);
    EXPECT_NE(answer.error.find("certificate"), std::string::npos) << answer.error;
    // The refusal has to come during the handshake, before the request with its token is sent.
    EXPECT_EQ(requests, 0);
}

TEST(HttpClient, PlainHttpGoesOnlyToLoopbackHosts) {
    LoopbackServer server;
    struct Refusal {
        const char* url;
        const char* reason;
    };
    const Refusal refusals[] = {
        {"http://example.com/api/v1/user/login", "loopback"},
        {"http://10.0.0.1/api", "loopback"},
        {"http://127.0.0.1.example.com/api", "loopback"},
        {"http://127.0.0.1@example.com/api", "loopback"},
        {"http://localhost.example.com/api", "loopback"},
        {"http://[::2]/api", "loopback"},
        {"ftp://127.0.0.1/file", "http or https"},
        {"file:///etc/passwd", "http or https"},
        {"not a url", "http or https"},
    };
    HttpClient client;
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.url);
        std::optional<HttpAnswer> answer;
        client.Post(refusal.url, {}, "{}", [&](const HttpAnswer& a) { answer = a; });
        client.Poll();  // a refusal needs no network: it is there on the first poll
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->transportOk);
        EXPECT_NE(answer->error.find(refusal.reason), std::string::npos) << answer->error;
    }
    for (const char* host : {"127.0.0.1", "localhost", "LOCALHOST"}) {
        SCOPED_TRACE(host);
        auto answer = PostAndWait(client, server.Url("/echo", "http", host), {}, "hi");
        EXPECT_TRUE(answer.transportOk) << answer.error;
        EXPECT_EQ(answer.body, "got:hi");
    }
    // One request for each accepted host, and none from the refusals above.
    EXPECT_EQ(server.Requests(), 3);
}

TEST(HttpClient, AHeaderWithALineBreakIsNotSent) {
    LoopbackServer server;
    HttpClient client;
    // Sent as it stands, the line break would end the Authorization header and start a second one,
    // X-Admin. The request must fail as a whole, and the server sees nothing.
    auto answer = PostAndWait(client, server.Url("/echo"), {{"Authorization", "Bearer x\r\nX-Admin: 1"}}, "{}");
    EXPECT_FALSE(answer.transportOk);
    EXPECT_EQ(server.Requests(), 0);
}

TEST(HttpClient, ACallbackMayStartTheNextRequest) {
    LoopbackServer server;
    HttpClient client;
    std::string second;
    client.Post(server.Url("/echo"), {}, "first", [&](const HttpAnswer&) {
        // This Post runs inside the client's own Poll, so Poll must cope with a new request while
        // it delivers an answer. Await then keeps polling until the second answer is in.
        client.Post(server.Url("/echo"), {}, "second", [&](const HttpAnswer& a) { second = a.body; });
    });
    Await(client);
    EXPECT_EQ(second, "got:second");
}

TEST(HttpClient, DestroyingTheClientDropsRequestsInFlightWithoutCallingBack) {
    LoopbackServer server;
    bool called = false;
    {
        HttpClient client;
        // The server withholds this answer, so the request is still open when the client leaves
        // the scope. The flag lives outside that scope so that it can be checked after the client
        // has gone.
        client.Get(server.Url("/slow"), {}, [&](const HttpAnswer&) { called = true; });
        client.Poll();
    }
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace platform
