/*
 * Gives tests a throw-away PostgreSQL server and fresh databases on it. Start creates and launches
 * a cluster in a directory, Attach joins a running one described by an info file, and Shared tries
 * Attach before Start, once per process. An ownership flag set at creation decides whether
 * destruction stops the server and deletes its directory. Connections go through a Unix socket in
 * that directory, so the directory and the port together are the cluster's address.
 */
#include "tests/server/harness/PgCluster.h"

#include "tests/kit/TempDir.h"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pqxx/pqxx>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace testing_server {
namespace {

const std::filesystem::path kBin = "/usr/lib/postgresql/15/bin";

// The account the cluster runs as when we are root.
const passwd* ClusterUser() {
    // initdb and the server refuse to run as root, so root has to switch to another account. Null
    // means no switch: either we are not root, or neither account exists.
    if (geteuid() != 0) return nullptr;
    if (const passwd* pw = getpwnam("postgres")) return pw;
    return getpwnam("nobody");
}

// Runs a PostgreSQL tool (no shell) as the cluster's user; true when it exits with 0.
bool RunTool(const std::vector<std::string>& args, const std::filesystem::path& logFile) {
    std::vector<char*> argv;
    std::vector<std::string> text = args;
    for (auto& a : text) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Opened before the account changes, so the log need not be writable by the cluster's
        // user.
        FILE* log = std::fopen(logFile.c_str(), "a");
        if (log) {
            dup2(fileno(log), 1);
            dup2(fileno(log), 2);
        }
        if (const passwd* pw = ClusterUser()) {
            // The group goes first, because after setuid the process may no longer change it. If
            // either fails the child exits rather than run the tool as root.
            if (setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0) _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Binding to port 0 lets the kernel pick an unused port, which getsockname then reads back. The
// port is not reserved once the socket is closed.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    int port = ntohs(address.sin_port);
    close(fd);
    return port;
}

std::string ReadLog(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

bool PgCluster::Installed() {
    return std::filesystem::exists(kBin / "initdb") && std::filesystem::exists(kBin / "pg_ctl");
}

std::unique_ptr<PgCluster> PgCluster::Start(const std::filesystem::path& dir) {
    if (!Installed()) throw std::runtime_error("PostgreSQL 15 is not installed (" + kBin.string() + ")");
    std::filesystem::create_directories(dir);
    if (const passwd* pw = ClusterUser()) {
        // initdb runs as the cluster's user and has to create the data directory in here.
        if (chown(dir.c_str(), pw->pw_uid, pw->pw_gid) != 0)
            throw std::runtime_error("cannot hand over " + dir.string());
    }
    auto log = dir / "tools.log";
    auto data = dir / "data";
    if (!RunTool({(kBin / "initdb").string(), "-D", data.string(), "-U", "postgres", "--auth=trust", "-E", "UTF8",
                  "--no-sync", "--no-instructions"},
                 log))
        throw std::runtime_error("initdb failed:\n" + ReadLog(log));
    int port = FreePort();
    // With no listen address the port only goes into the name of the socket file that -k places in
    // dir. Durability is switched off for speed, as the data is deleted with the cluster.
    std::string options = "-k " + dir.string() + " -p " + std::to_string(port) +
                          " -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c max_connections=200";
    if (!RunTool({(kBin / "pg_ctl").string(), "-D", data.string(), "-l", (dir / "server.log").string(), "-o", options,
                  "-w", "-t", "30", "start"},
                 log))
        throw std::runtime_error("pg_ctl start failed:\n" + ReadLog(log) + ReadLog(dir / "server.log"));
    return std::unique_ptr<PgCluster>(new PgCluster(dir, port, true));
}

std::unique_ptr<PgCluster> PgCluster::Attach(const std::filesystem::path& infoFile) {
    std::ifstream in(infoFile);
    std::string dir;
    int port = 0;
    // Reads the directory and port as WriteInfo writes them, separated by whitespace; a missing or
    // malformed file gives null.
    if (!(in >> dir >> port)) return nullptr;
    // Not owned, so destroying this object leaves the server running for whoever started it.
    std::unique_ptr<PgCluster> cluster(new PgCluster(dir, port, false));
    if (!cluster->Answers()) return nullptr;
    return cluster;
}

PgCluster* PgCluster::Shared(std::string& why) {
    static std::unique_ptr<PgCluster> cluster;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failure is not retried either: later calls return null with
        // the same reason.
        tried = true;
        if (!Installed()) {
            reason = "PostgreSQL 15 binaries are not installed in " + kBin.string();
        } else if (!(cluster = Attach(BINGO_PG_INFO_FILE))) {
            try {
                testkit::TempDir dir("bingo-pg");
                cluster = Start(dir.Path());
                dir.Release();  // the cluster removes it when it stops
            } catch (const std::exception& e) {
                reason = e.what();
            }
        }
    }
    why = reason;
    return cluster.get();
}

PgCluster::~PgCluster() {
    if (_owned) Stop();
}

void PgCluster::WriteInfo(const std::filesystem::path& infoFile) const {
    std::ofstream(infoFile) << _dir.string() << " " << _port << "\n";
}

void PgCluster::Stop() {
    // An empty directory marks a cluster already stopped, which makes a second call harmless.
    if (_dir.empty()) return;
    // Immediate mode skips the orderly shutdown, since the data is thrown away. -w waits for the
    // server to end before its files are removed.
    RunTool({(kBin / "pg_ctl").string(), "-D", (_dir / "data").string(), "-m", "immediate", "-w", "stop"},
            _dir / "tools.log");
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
    _dir.clear();
}

std::string PgCluster::Url(const std::string& database) const {
    // A host that is a directory path makes libpq use the Unix socket there, the only way in with
    // TCP off.
    return "postgresql://postgres@/" + database + "?host=" + _dir.string() + "&port=" + std::to_string(_port);
}

bool PgCluster::Answers() const {
    try {
        pqxx::connection connection(Url("postgres"));
        return connection.is_open();
    } catch (const std::exception&) {
        return false;
    }
}

std::string PgCluster::NewDatabase() {
    static std::atomic<int> counter{0};
    // The pid keeps processes sharing one cluster apart, and the counter keeps calls apart:
    // process 4120 gets bingo_4120_0, then bingo_4120_1.
    std::string name = "bingo_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    pqxx::connection connection(Url("postgres"));
    // CREATE DATABASE cannot run inside a transaction block.
    pqxx::nontransaction work(connection);
    work.exec("CREATE DATABASE " + name);
    return Url(name);
}

}  // namespace testing_server
