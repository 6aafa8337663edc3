// What a hostile or slow client does with the connection itself: bodies without a length,
// requests that never finish, connections left open. Sent as raw bytes over a socket.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "tests/server/harness/RawConnection.h"
#include "tests/server/harness/ServerTest.h"

using nlohmann::json;
using testing_server::PostRequest;
using testing_server::RawConnection;
using testing_server::ServerTest;

namespace {

constexpr std::size_t kBodyLimit = 4096;  // the test server's body_limit

std::string Chunk(std::string_view data) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + std::string(data) + "\r\n";
}

std::string LoginBody(std::size_t padding) {
    return json{{"device_id", "raw-device"}, {"social_type", 1}, {"pad", std::string(padding, 'p')}}.dump();
}

struct RawBody {
    const char* name;
    std::string head;  // request line and headers, up to the blank line
    std::string body;  // sent after the head, in pieces, until the server answers
    int code;          // the answer's code
};

const RawBody kBodies[] = {
    {"small chunked body", "POST /api/v1/user/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
     Chunk(LoginBody(10)) + "0\r\n\r\n", 0},
    {"chunked body past the limit", "POST /api/v1/user/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
     Chunk(LoginBody(4 * kBodyLimit)) + "0\r\n\r\n", 10},
    {"chunked body past the limit in small chunks",
     "POST /api/v1/user/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
     [] {
         std::string body;
         for (int i = 0; i < 64; ++i) body += Chunk(std::string(256, ' '));
         return body + Chunk(LoginBody(10)) + "0\r\n\r\n";
     }(),
     10},
    {"chunked body on an unknown path", "POST /anything HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
     Chunk(std::string(4 * kBodyLimit, 'x')) + "0\r\n\r\n", 10},
    {"chunked body sent with PUT", "PUT /api/v1/user/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
     Chunk(std::string(4 * kBodyLimit, 'x')) + "0\r\n\r\n", 10},
    {"body with no length past the limit", "POST /api/v1/user/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
     LoginBody(4 * kBodyLimit), 10},
};

class ConnectionTest : public ServerTest {
protected:
    std::map<std::string, std::string> Env() {
        auto env = testing_server::DefaultServerEnv();
        env["BINGO_BODY_LIMIT"] = std::to_string(kBodyLimit);
        return env;
    }
};

// A body is read only up to the limit, however it is framed; the server answers code 10
// before the rest has been sent.
TEST_P(ConnectionTest, EveryBodyObeysTheBodyLimit) {
    auto server = StartServer(Env());
    for (const auto& c : kBodies) {
        RawConnection connection(server->Port());
        ASSERT_TRUE(connection.Connected()) << c.name;
        ASSERT_TRUE(connection.Send(c.head)) << c.name;
        // The body in pieces, stopping once the server has answered: a server that reads it
        // whole only answers after the last piece.
        constexpr std::size_t kPiece = 512;
        for (std::size_t at = 0; at < c.body.size() && !connection.Readable(); at += kPiece)
            if (!connection.Send(std::string_view(c.body).substr(at, kPiece))) break;
        auto answer = connection.ReadAnswer();
        ASSERT_NE(answer.status, 0) << c.name << ": no answer";
        EXPECT_EQ(answer.Json().value("code", -1), c.code) << c.name << ": " << answer.body;
    }
    EXPECT_EQ(server->Post("spec/get_spec_data_version").is_array(), true);
}

// Every worker taken by a connection that sends a header byte now and then: each one misses
// its deadline and is closed, and a player's request is answered meanwhile.
TEST_P(ConnectionTest, SlowRequestsMissTheirDeadlineAndOthersAreServed) {
    auto env = Env();
    env["BINGO_THREADS"] = "4";
    env["BINGO_REQUEST_DEADLINE"] = "1";
    auto server = StartServer(env);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 8; ++i) slow.push_back(std::make_unique<RawConnection>(server->Port()));
    std::atomic<bool> done{false};
    std::atomic<int> closed{0};
    std::thread trickle([&] {
        const std::string head = "POST /api/v1/spec/get_spec_data_version HTTP/1.1\r\nHost: x\r\nX-Pad: ";
        std::vector<bool> open(slow.size(), true);
        for (std::size_t at = 0; !done && closed < static_cast<int>(slow.size()); ++at) {
            for (std::size_t i = 0; i < slow.size(); ++i)
                if (open[i] && !slow[i]->Send(std::string(1, at < head.size() ? head[at] : 'x'))) {
                    open[i] = false;
                    ++closed;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    EXPECT_TRUE(server->Post("spec/get_spec_data_version").is_array()) << "a player was not served";
    for (auto& connection : slow) EXPECT_TRUE(connection->ClosedByServer()) << "a slow request was kept";
    done = true;
    trickle.join();
}

// Connections kept alive after their answer give their worker back when a new one needs it.
TEST_P(ConnectionTest, IdleConnectionsDoNotHoldEveryWorker) {
    auto env = Env();
    env["BINGO_THREADS"] = "4";
    env["BINGO_KEEP_ALIVE"] = "60";
    auto server = StartServer(env);
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 6; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server->Port()));
        idle.back()->Send(PostRequest("spec/get_spec_data_version", "{}"));
    }
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(idle[i]->ReadAnswer().status, 200) << i;
    // Two of them wait for a worker that only an idle connection can give back.
    EXPECT_EQ(idle[4]->ReadAnswer().status, 200);
    EXPECT_EQ(idle[5]->ReadAnswer().status, 200);
    EXPECT_TRUE(server->Post("spec/get_spec_data_version").is_array());
}

// SIGTERM ends the server however its clients behave: slow requests, idle connections, and
// connections waiting for a worker.
TEST_P(ConnectionTest, StopsOnSigtermWhateverTheClientsDo) {
    auto env = Env();
    env["BINGO_THREADS"] = "4";
    env["BINGO_REQUEST_DEADLINE"] = "60";
    env["BINGO_KEEP_ALIVE"] = "60";
    auto server = StartServer(env);
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<RawConnection>(server->Port()));
        clients.back()->Send(PostRequest("spec/get_spec_data_version", "{}"));
        EXPECT_EQ(clients.back()->ReadAnswer().status, 200);
    }
    for (int i = 0; i < 6; ++i) {
        clients.push_back(std::make_unique<RawConnection>(server->Port()));
        clients.back()->Send("POST /api/v1/user/login HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{");
    }
    EXPECT_EQ(server->Stop(), 0) << "the server had to be killed";
}

INSTANTIATE_TEST_SUITE_P(Backends, ConnectionTest, testing::ValuesIn(testing_server::Backends()),
                         testing_server::BackendName);

}  // namespace
