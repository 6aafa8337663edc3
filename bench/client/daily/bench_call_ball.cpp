// A daily-card ball call's round trip through the game's transport to the real server on
// loopback with a SQLite file of its own: fresh guests with balls enough, each called until its
// card has few numbers left, every call timed from the request to its answer on the frame loop.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/common/BenchReport.h"
#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsMatch.h"
#include "client/net/NetworkManager.h"
#include "tests/kit/TempDir.h"
#include "tests/server/harness/ServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

void GiveBalls(const std::string& db, const std::string& uid, int balls) {
    sqlite3* handle = nullptr;
    sqlite3_open(db.c_str(), &handle);
    sqlite3_busy_timeout(handle, 5000);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, "UPDATE players SET ball = ? WHERE uid = ?", -1, &stmt, nullptr);
    sqlite3_bind_int(stmt, 1, balls);
    sqlite3_bind_int64(stmt, 2, std::stoll(uid));
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
}

// Polls the transport until `done`, yielding between polls as an idle frame loop would; bounded.
template <class Done>
bool PollUntil(NetworkManager& net, Done done) {
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (!done() && Clock::now() < limit) {
        net.Poll();
        std::this_thread::yield();
    }
    return done();
}

}  // namespace

int main() {
    constexpr int guests = 6, callsEach = 60;
    testkit::TempDir dir{"bench-call-ball"};
    const std::string db = (dir.Path() / "bingo.db").string();
    testing_server::ServerProcess server("sqlite:" + db, dir.Path(), testing_server::DefaultServerEnv());
    std::vector<double> millis;
    for (int g = 0; g < guests; ++g) {
        std::string uid;
        NetSettings settings;
        const std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
        settings.strURLLists = {url, url};
        NetworkManager net(settings, DeviceFacts{"bench-ball-" + std::to_string(g), "1.0"}, [&] { return uid; });
        NetworkManager::SetInstance(&net);
        bool signedIn = false;
        NetRequestUserLogin::Request(1, "", "", [&](const ResPacketUserLogin& res) {
            if (res.code != 0) return;
            uid = res.data.user.uid;
            net.SetToken(res.data.token);
            signedIn = true;
        });
        if (!PollUntil(net, [&] { return signedIn; })) {
            std::printf("daily_call_ball_p99 = failed (no sign-in)\n");
            return 1;
        }
        GiveBalls(db, uid, callsEach + 5);
        for (int i = 0; i < callsEach; ++i) {
            bool answered = false;
            int code = -1;
            const auto start = Clock::now();
            NetRequestCallBall::Request([&](const ResPacketCallBall& res) {
                code = res.code;
                answered = true;
            });
            if (!PollUntil(net, [&] { return answered; }) || code != 0) break;
            millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        NetworkManager::SetInstance(nullptr);
    }
    if (millis.size() < 100) {
        std::printf("daily_call_ball_p99 = failed (%zu calls answered)\n", millis.size());
        return 1;
    }
    std::sort(millis.begin(), millis.end());
    auto at = [&](double q) {
        return millis[std::min(millis.size() - 1, static_cast<std::size_t>(q * millis.size()))];
    };
    bench::Figure("daily_call_ball_p50", at(0.50), "ms", "-");
    bench::Figure("daily_call_ball_p99", at(0.99), "ms", "< 5");
    return 0;
}
