#pragma once
// A NetworkManager pointed at a loopback server, with the connection-lost hook recorded and
// a poll loop standing in for the frame loop.
#include "client/net/NetworkManager.h"
#include "tests/client/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace clienttest {

inline NetSettings SettingsFor(const std::string& url) {
    NetSettings settings;
    settings.strURLLists = {"http://127.0.0.1:9", url};
    return settings;
}

class NetFixture : public testing::Test {
protected:
    void SetUp() override { MakeManager(SettingsFor(server.Url())); }
    void TearDown() override { NetworkManager::SetInstance(nullptr); }

    void MakeManager(NetSettings settings) {
        NetworkManager::SetInstance(nullptr);
        net = std::make_unique<NetworkManager>(std::move(settings), DeviceFacts{"device-abc", "1.2.3"},
                                               [this] { return uid; });
        NetworkManager::SetInstance(net.get());
        net->ConnectionLost.Subscribe(this, "lost", [this](NetworkManager&, const ConnectionLostArgs& args) {
            lost.push_back(args.reason);
        });
    }

    // Frames until `done` holds or nothing is left in flight.
    void PollUntil(const std::function<bool()>& done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            net->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void PollAll() {
        PollUntil([this] { return net->InFlight() == 0; });
    }

    LoopbackServer server;
    std::string uid = "10002";
    std::unique_ptr<NetworkManager> net;
    std::vector<std::string> lost;
};

}  // namespace clienttest
