#pragma once
// A throw-away PostgreSQL cluster in a temporary directory, on a Unix socket there and a free
// port. As root it runs as the `postgres` (or `nobody`) user, since initdb refuses root.
// One cluster serves a whole test run: the CTest fixture starts it (pg_test_cluster start) and
// stops it at the end; a test binary run by hand starts its own.
#include <filesystem>
#include <memory>
#include <string>

namespace testing_server {

class PgCluster {
public:
    // Initialises and starts a cluster under `dir`; throws with the reason on failure.
    static std::unique_ptr<PgCluster> Start(const std::filesystem::path& dir);
    // The cluster described by an info file, when it answers.
    static std::unique_ptr<PgCluster> Attach(const std::filesystem::path& infoFile);
    // This run's cluster, or nullptr with `why` set when PostgreSQL is not installed.
    static PgCluster* Shared(std::string& why);
    static bool Installed();

    ~PgCluster();
    void WriteInfo(const std::filesystem::path& infoFile) const;
    void Stop();                     // stops the server and removes the directory
    void Keep() { _owned = false; }  // leaves it running when this object goes

    // A new, empty database: its URL for --db.
    std::string NewDatabase();
    std::string Url(const std::string& database) const;

private:
    PgCluster(std::filesystem::path dir, int port, bool owned) : _dir(std::move(dir)), _port(port), _owned(owned) {}
    bool Answers() const;

    std::filesystem::path _dir;
    int _port = 0;
    bool _owned = false;  // stopped when this object goes
};

}  // namespace testing_server
