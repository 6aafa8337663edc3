// bingo-server: prints "listening on ADDRESS:PORT" as its first line on stdout once it
// accepts connections (after "moved aside damaged database PATH" when --reset-damaged-db had
// to), logs to stderr, and stops cleanly on SIGTERM or SIGINT.
#include <pthread.h>
#include <signal.h>
#include <sodium.h>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "server/Report.h"
#include "server/Settings.h"
#include "server/api/Api.h"
#include "server/api/MatchProgress.h"
#include "server/db/Migrations.h"
#include "server/db/Store.h"
#include "server/db/sqlite/SqliteDamage.h"
#include "server/http/HttpServer.h"
#include "server/seed/SeedTables.h"

namespace {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/bingo-server";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/bingo-server";
    return "bingo-server-data";
}

// Only for a database nobody else relies on (the game's own local server): an operator's
// database that cannot be opened must stop the server, not be replaced.
void ResetIfDamaged(const std::string& db) {
    if (!db.starts_with("sqlite:")) return;
    const std::string path = db.substr(7);
    auto damage = server::SqliteDamage::Find(path);
    if (!damage) return;
    const std::string moved = server::SqliteDamage::MoveAside(path, std::time(nullptr));
    spdlog::error("the database {} is damaged ({}); moved it to {} and starting with a fresh one", path, *damage,
                  moved);
    std::printf("moved aside damaged database %s\n", moved.c_str());
    std::fflush(stdout);
}

int Run(server::Settings& settings, bool resetDamagedDb) {
    // The signal watcher below is the only thread that takes SIGTERM/SIGINT; every thread
    // started after this inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    settings.ProvideSecrets();
    for (const auto& note : settings.notes) spdlog::info("{}", note);
    if (settings.adminPassword.empty()) spdlog::info("no admin password configured: admin reset is refused");

    if (resetDamagedDb) ResetIfDamaged(settings.db);
    auto store = server::Store::Open(settings.db, settings.dbPool);
    int applied = server::Migrate(*store, server::EmbeddedMigrations());
    spdlog::info("{} database ready ({} migrations applied)", store->Engine(), applied);
    server::seed::SyncVersions(*store, std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count());

    if (settings.playSeed) server::SeedPlayRandom(*settings.playSeed);
    server::Api api;
    server::RegisterCommands(api);
    server::HttpServer http(api, *store, settings);
    int port = http.Bind();
    if (port < 0) {
        spdlog::error("cannot listen on {}:{}", settings.bind, settings.port);
        return 1;
    }
    std::printf("listening on %s:%d\n", settings.bind.c_str(), port);
    std::fflush(stdout);

    std::thread watcher([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        spdlog::info("stopping on signal {}", signal);
        http.Stop();
    });
    http.Listen();
    pthread_kill(watcher.native_handle(), SIGTERM);  // wakes the watcher when listening ended otherwise
    watcher.join();
    spdlog::info("stopped");
    return 0;
}

// The operator's daily figures, on the server's database (migrated first, as a server would).
int Report(const server::Settings& settings, int days) {
    auto store = server::Store::Open(settings.db, 1);
    server::Migrate(*store, server::EmbeddedMigrations());
    std::fputs(server::DailyReport(*store, days, std::chrono::system_clock::now()).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"bingo-server: the bingo game's server"};
    std::optional<int> port;
    std::optional<std::string> bind, db, config;
    app.add_option("--port", port, "port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--bind", bind, "address to listen on (default 127.0.0.1)");
    app.add_option("--db", db, "sqlite:PATH or postgresql://... (default a SQLite file in the data dir)");
    app.add_option("--config", config, "file of `name = value` settings (see server/README.md)");
    bool resetDamagedDb = false;
    app.add_flag("--reset-damaged-db", resetDamagedDb,
                 "when the SQLite file is damaged, move it aside and start with a fresh one (for the game's own "
                 "local server, never for shared data)");
    int reportDays = 7;
    auto* report = app.add_subcommand("report",
                                      "print per UTC day: active and new players, matches, cards per "
                                      "match, purchases and revenue, videos, spins, puzzle completions");
    report->add_option("--days", reportDays, "how many days up to today (default 7)")->check(CLI::Range(1, 3660));
    report->fallthrough();  // --db and --config after the word report, as before it
    CLI11_PARSE(app, argc, argv);

    spdlog::set_default_logger(spdlog::stderr_logger_mt("bingo-server"));
    if (sodium_init() < 0) {
        spdlog::error("libsodium failed to start");
        return 1;
    }
    try {
        auto loaded = server::Settings::Load(config, [](const char* name) { return std::getenv(name); });
        if (!loaded) {
            spdlog::error("{}", loaded.ErrorText());
            return 1;
        }
        auto settings = loaded.Release();
        if (port) settings.port = *port;
        if (bind) settings.bind = *bind;
        if (db) settings.db = *db;
        if (settings.db.empty()) {
            if (settings.dataDir.empty()) settings.dataDir = DefaultDataDir();
            settings.PrepareDataDir();
            settings.db = "sqlite:" + settings.dataDir + "/bingo.db";
        }
        // A server on its own SQLite file keeps its secrets beside it, in a directory of its
        // own (or one it makes); one that others may write (the system's temporary one, say) is
        // left alone.
        if (settings.dataDir.empty()) {
            std::string beside = settings.db.starts_with("sqlite:")
                                     ? std::filesystem::absolute(settings.db.substr(7)).parent_path().string()
                                     : "";
            bool own = !beside.empty() && (!std::filesystem::exists(beside) || server::Settings::PrivateDir(beside));
            settings.dataDir = own ? beside : DefaultDataDir();
        }
        if (auto checked = settings.Check(); !checked) {
            spdlog::error("{}", checked.ErrorText());
            return 1;
        }
        if (report->parsed()) return Report(settings, reportDays);
        return Run(settings, resetDamagedDb);
    } catch (const std::exception& e) {
        spdlog::error("{}", e.what());
        return 1;
    }
}
