/*
 * Runs an httplib server on its own thread and lets the test thread set answers and read back
 * requests while handlers run. The handler records a request, looks up its answer, sits out a
 * delay if one is set, and then replies; a path with no answer set gets status 200 and code 0. The
 * answers, the request list and the stop flag are shared between threads and guarded by one mutex.
 */
#pragma once
// A game server stand-in on a loopback port: answers each command path with a canned body and
// remembers what it was sent. The one-table spec commands share a path, so they are told
// apart by the table their request names.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace clienttest {

struct Canned {
    int status = 200;
    std::string body = R"({"code":0})";
    std::chrono::milliseconds delay{0};
};

struct SeenRequest {
    std::string path;
    std::string body;
    std::string authorization;
    // An absent header also reads as an empty string, so this flag is what tells absent from
    // empty.
    bool hasAuthorization = false;
};

class LoopbackServer {
public:
    LoopbackServer() {
        _server.set_tcp_nodelay(true);
        _server.Post(R"(/api/v1/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Canned canned;
            {
                std::unique_lock lock(_mutex);
                _seen.push_back(
                    {req.path, req.body, req.get_header_value("Authorization"), req.has_header("Authorization")});
                // An answer set for one table wins over one set for the bare path, which serves as
                // the fallback.
                auto it = _answers.find(KeyOf(req));
                if (it == _answers.end()) it = _answers.find(req.path);
                if (it != _answers.end()) canned = it->second;
                // The wait gives up the lock, so other requests and the test's own reads go on
                // during a delay.
                if (canned.delay.count() > 0) _release.wait_for(lock, canned.delay, [this] { return _stopping; });
            }
            res.status = canned.status;
            res.set_content(canned.body, "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackServer() {
        {
            // The flag is set and signalled before the stop: a handler still in a long delay, say
            // 20 seconds, wakes at once instead of holding up the join.
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _release.notify_all();
        _server.stop();
        _thread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

    void Answer(const std::string& path, Canned canned) {
        std::lock_guard lock(_mutex);
        _answers[path] = std::move(canned);
    }
    // One table of the shared one-table spec path.
    void AnswerTable(const std::string& table, Canned canned) { Answer(TableKey(table), std::move(canned)); }

    // Returns a copy, so a test can walk the list while handlers append to the original.
    std::vector<SeenRequest> Requests() {
        std::lock_guard lock(_mutex);
        return _seen;
    }
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const auto& seen : Requests()) paths.push_back(seen.path);
        return paths;
    }

private:
    static std::string TableKey(const std::string& table) { return "/api/v1/spec/get_spec_data#" + table; }

    static std::string KeyOf(const httplib::Request& req) {
        if (req.path != "/api/v1/spec/get_spec_data") return req.path;
        // Parsing without exceptions turns a malformed body into a non-object, which falls back to
        // the plain path. A body with data "rank" gets the key "/api/v1/spec/get_spec_data#rank".
        auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("data") || !body["data"].is_string()) return req.path;
        return TableKey(body["data"].get<std::string>());
    }

    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _release;
    bool _stopping = false;
    std::map<std::string, Canned> _answers;
    std::vector<SeenRequest> _seen;
};

}  // namespace clienttest
