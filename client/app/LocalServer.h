#pragma once
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

// The game server run as a child process when no server address is given: it listens on a
// free loopback port, keeps its database in the data dir and is stopped with the game.
class LocalServer {
public:
    // Starts `program` (bingo-server beside this executable when empty); never blocks. On a
    // virtual clock a match's balls come far faster than real time, so the server's bound on a
    // tally by real time is set to fit (`virtualTime`).
    static std::unique_ptr<LocalServer> Start(const std::filesystem::path& dataDir, std::filesystem::path program = {},
                                              bool virtualTime = false);
    static constexpr const char* virtualBallSeconds = "0.001";
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Reads what the server printed so far; the base address once it listens, else empty.
    const std::string& Poll();
    bool Failed() const { return _failed; }

private:
    LocalServer(pid_t pid, int output) : _pid(pid), _output(output) {}

    pid_t _pid = -1;
    int _output = -1;
    std::string _pending;
    std::string _baseAddress;
    bool _failed = false;
};
