// One command round trip on loopback through the frame-polled transport, against a blocking
// libcurl call to the same server in the same run. The transport never sleeps between polls;
// here it is polled in a tight loop that only yields the processor between polls (so a server
// thread woken on this core is not kept waiting), as a frame loop with no other work would.
// The two run in alternating rounds and the best round of each is compared, so that load from
// elsewhere on the machine does not land on one side only.
#include "bench/common/BenchReport.h"
#include "client/net/NetRequestsLobby.h"
#include "client/net/NetworkManager.h"

#include <curl/curl.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace {

constexpr const char* kAnswer =
    R"({"code":0,"data":{"is_user_free_spin":1,"user_spin_tier":3,"rank_info":{"my_rank":7,"count_total_user":500,)"
    R"("ranking_list":[{"user_name":"a","uid":"1","rank":6,"score":900},{"user_name":"b","uid":"2","rank":7,"score":800}]}}})";

class Server {
public:
    Server() {
        _server.set_tcp_nodelay(true);
        // Both clients keep one connection alive for the whole run.
        _server.set_keep_alive_max_count(1 << 30);
        _server.Post("/api/v1/lobby/game_info", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kAnswer, "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
    }
    ~Server() {
        _server.stop();
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

Server& TheServer() {
    static Server server;
    return server;
}

void BM_FramePolled(benchmark::State& state) {
    NetSettings settings;
    settings.strURLLists = {TheServer().Url(), TheServer().Url()};
    NetworkManager net(settings, DeviceFacts{"bench-device", "1.0"}, [] { return std::string("10002"); });
    NetworkManager::SetInstance(&net);
    net.SetToken("bench-token");
    int tier = 0;
    for (auto _ : state) {
        bool done = false;
        NetRequestGetGameInfo::Request([&](const ResPacketGetGameInfo& res) {
            tier = res.data.user_spin_tier;
            done = true;
        });
        while (!done) {
            net.Poll();
            std::this_thread::yield();
        }
    }
    benchmark::DoNotOptimize(tier);
    NetworkManager::SetInstance(nullptr);
}

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The same exchange done the plain way: one blocking call with a kept-alive handle, the body
// built the same way and the answer read into the same record.
void BM_BlockingCurl(benchmark::State& state) {
    CURL* easy = curl_easy_init();
    std::string url = TheServer().Url() + "/api/v1/lobby/game_info";
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Authorization: Bearer bench-token");
    headers = curl_slist_append(headers, "Expect:");
    std::string answer;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    int tier = 0;
    for (auto _ : state) {
        ReqPacketGetGameInfo req;
        req.uid = "10002";
        req.device_id = "bench-device";
        req.user_version = "1.0";
        std::string body = protocol::WriteJson(req);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        answer.clear();
        if (curl_easy_perform(easy) != CURLE_OK) {
            state.SkipWithError("blocking call failed");
            break;
        }
        auto res = protocol::ReadJson<ResPacketGetGameInfo>(answer);
        if (res) tier = res->data.user_spin_tier;
    }
    benchmark::DoNotOptimize(tier);
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
}

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    TheServer();
    constexpr int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        std::string suffix = "/round" + std::to_string(round);
        benchmark::RegisterBenchmark(("BM_FramePolled" + suffix).c_str(), BM_FramePolled)->UseRealTime()->MinTime(0.3);
        benchmark::RegisterBenchmark(("BM_BlockingCurl" + suffix).c_str(), BM_BlockingCurl)
            ->UseRealTime()
            ->MinTime(0.3);
    }
    int rc = bench::RunAndReport(argc, argv, [](const bench::Results& results) {
        auto best = [&](const std::string& name) {
            double fastest = 0;
            for (int round = 0; round < rounds; ++round) {
                double t = bench::At(results, name + "/round" + std::to_string(round) + "/min_time:0.300/real_time");
                if (t > 0 && (fastest == 0 || t < fastest)) fastest = t;
            }
            return fastest;
        };
        double polled = best("BM_FramePolled");
        double blocking = best("BM_BlockingCurl");
        bench::Figure("net_roundtrip_vs_blocking_curl", blocking > 0 ? polled / blocking : 0, "x", "< 1.2");
    });
    curl_global_cleanup();
    return rc;
}
