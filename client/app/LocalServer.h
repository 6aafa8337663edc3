#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The game server run as a child process when no server address is given: it listens on a
// free loopback port, keeps its database in the data dir and is stopped with the game. What it
// says on stderr goes into the game's log, each line prefixed "server: ".
class LocalServer {
public:
    // Starts `program` (bingo-server beside this executable when empty); never blocks. On a
    // virtual clock a match's balls come far faster than real time, so the server's bound on a
    // tally by real time is set to fit (`virtualTime`). `playSeed` seeds its deals and draws.
    static std::unique_ptr<LocalServer> Start(const std::filesystem::path& dataDir, std::filesystem::path program = {},
                                              bool virtualTime = false,
                                              std::optional<std::uint64_t> playSeed = std::nullopt);
    static constexpr const char* virtualBallSeconds = "0.001";
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Reads what the server printed so far; the base address once it listens, else empty.
    const std::string& Poll();
    bool Failed() const { return _failed; }
    // The last error line it wrote, without its time and level.
    const std::string& LastError() const { return _lastError; }
    // Where the server moved a database it could not open before making a fresh one; empty
    // when it did not.
    const std::string& DamagedDatabase() const { return _damagedDatabase; }

private:
    LocalServer(pid_t pid, int output, int errors) : _pid(pid), _output(output), _errors(errors) {}

    void ReadOutput();
    void ReadErrors();
    void LogErrorLine(const std::string& line);

    pid_t _pid = -1;
    int _output = -1;
    int _errors = -1;
    std::string _pending;
    std::string _pendingErrors;
    std::string _baseAddress;
    std::string _damagedDatabase;
    std::string _lastError;
    bool _failed = false;
};
