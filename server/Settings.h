#pragma once
// What an operator configures: from the command line, the environment (BINGO_*) or a config
// file of `name = value` lines, in that order of precedence. Secrets are never built in: a
// missing token pepper or receipt key is generated once per data dir and kept in an owner-only
// file there; the admin reset stays refused until a password is configured.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ErrorOr.h"

namespace server {

struct Settings {
    int port = 8080;
    std::string bind = "127.0.0.1";
    std::string db;       // "sqlite:PATH" or "postgresql://..."
    std::string dataDir;  // generated secrets live here

    std::string receiptKey;     // signs and checks store receipts (shared with the sandbox store)
    std::string tokenPepper;    // keys the hash under which tokens are stored
    std::string adminPassword;  // empty: the admin reset is refused
    std::chrono::seconds tokenLifetime{7 * 24 * 3600};
    std::size_t bodyLimit = 64 * 1024;
    int loginPerMinutePerDevice = 10;
    int loginPerMinutePerAddress = 600;
    int adminPerMinute = 10;         // admin password attempts per address and per player
    int eventBatchesPerMinute = 60;  // analytics batches per player
    // Balancers whose X-Forwarded-For names the client (its last entry); from anyone else the
    // header is ignored, so no client can pick the address its sign-ins count against.
    std::vector<std::string> trustedProxies;
    int threads = 128;
    double requestDeadline = 10.0;  // seconds a request's headers and body may take to arrive
    int keepAlive = 5;              // seconds an idle connection is kept open for its next request
    int dbPool = 16;
    bool accessLog = true;
    std::string accessLogFile;   // empty: access.log in dataDir
    int accessLogRotateMb = 64;  // the file is rotated past this size
    double ballSeconds = 7.0;    // a match's ball interval, which bounds what a tally can hold
    int rankRefreshSeconds = 5;  // how old the ranking held in memory may grow; 0 reads it every time
    // Lets the tests move the server's clock forward (POST /test/clock) instead of waiting; off
    // unless the operator sets it, and only on a loopback address.
    bool testClock = false;
    // Seeds the draws of play (deals, items, spins, daily balls) into one stream, so a single
    // player's run replays exactly; unset, each thread draws from the system's entropy.
    std::optional<std::uint64_t> playSeed;

    // Notes for the log about what was generated or read (never a secret's value).
    std::vector<std::string> notes;

    // Reads the environment through `getenv` and the config file when `configPath` is set;
    // a bad setting is an error naming it.
    static base::ErrorOr<Settings> Load(const std::optional<std::string>& configPath,
                                        const std::function<const char*(const char*)>& getenv);
    // The rules between settings, once the command line has had its say.
    base::Status Check() const;

    // Fills the missing secrets from (or into) files in dataDir.
    void ProvideSecrets();
    // Creates dataDir, readable by its owner only, when it is missing; refuses one that other
    // users may write (they could plant or swap a secret). An existing directory's mode is
    // never changed: it may be shared with others.
    void PrepareDataDir() const;

    // True when `path` is a directory owned by this user that no other user may write.
    static bool PrivateDir(const std::string& path);
};

}  // namespace server
