#include "server/Settings.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace server {
namespace {

namespace fs = std::filesystem;

std::string Trim(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    auto end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(begin, end - begin + 1));
}

long long Number(const std::string& name, const std::string& text, long long min, long long max) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max)
        throw std::runtime_error("setting " + name + ": expected a whole number from " + std::to_string(min) +
                                 " to " + std::to_string(max));
    return value;
}

double Seconds(const std::string& name, const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !(value > 0.0 && value <= 60.0))
        throw std::runtime_error("setting " + name + ": expected seconds above 0, at most 60");
    return value;
}

void Apply(Settings& s, const std::string& name, const std::string& value) {
    if (name == "port") s.port = static_cast<int>(Number(name, value, 0, 65535));
    else if (name == "bind") s.bind = value;
    else if (name == "db") s.db = value;
    else if (name == "data_dir") s.dataDir = value;
    else if (name == "receipt_key") s.receiptKey = value;
    else if (name == "token_pepper") s.tokenPepper = value;
    else if (name == "admin_password") s.adminPassword = value;
    else if (name == "token_lifetime") s.tokenLifetime = std::chrono::seconds(Number(name, value, 1, 365LL * 24 * 3600));
    else if (name == "body_limit") s.bodyLimit = static_cast<std::size_t>(Number(name, value, 1024, 64 << 20));
    else if (name == "login_per_minute_per_device")
        s.loginPerMinutePerDevice = static_cast<int>(Number(name, value, 1, 1'000'000'000));
    else if (name == "login_per_minute_per_address")
        s.loginPerMinutePerAddress = static_cast<int>(Number(name, value, 1, 1'000'000'000));
    else if (name == "admin_per_minute") s.adminPerMinute = static_cast<int>(Number(name, value, 1, 1'000'000));
    else if (name == "request_deadline") s.requestDeadline = Seconds(name, value);
    else if (name == "keep_alive") s.keepAlive = static_cast<int>(Number(name, value, 0, 3600));
    else if (name == "threads") s.threads = static_cast<int>(Number(name, value, 2, 4096));
    else if (name == "db_pool") s.dbPool = static_cast<int>(Number(name, value, 1, 1024));
    else if (name == "access_log") s.accessLog = Number(name, value, 0, 1) == 1;
    else if (name == "ball_seconds") s.ballSeconds = Seconds(name, value);
    else if (name == "rank_refresh") s.rankRefreshSeconds = static_cast<int>(Number(name, value, 0, 3600));
    else throw std::runtime_error("unknown setting " + name);
}

const char* const kNames[] = {"port", "bind", "db", "data_dir", "receipt_key", "token_pepper", "admin_password",
                              "token_lifetime", "body_limit", "login_per_minute_per_device",
                              "login_per_minute_per_address", "admin_per_minute", "request_deadline", "keep_alive", "threads", "db_pool", "access_log", "ball_seconds",
                              "rank_refresh"};

std::string EnvName(const std::string& name) {
    std::string out = "BINGO_";
    for (char c : name) out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

std::string ReadSecret(const fs::path& path) {
    std::ifstream in(path);
    std::string value;
    std::getline(in, value);
    value = Trim(value);
    if (value.empty()) throw std::runtime_error("secret file " + path.string() + " is empty");
    return value;
}

// Reads the secret kept in `path`, or creates it: written to a private temporary file and
// linked into place, so two servers starting together on one data dir agree on one value.
std::string KeptSecret(const fs::path& path, const char* what, std::vector<std::string>& notes) {
    if (fs::exists(path)) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
            ::chmod(path.c_str(), 0600);
            notes.push_back(std::string("made ") + path.string() + " readable by its owner only");
        }
        return ReadSecret(path);
    }
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);

    fs::path temp = path;
    temp += ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + temp.string());
    std::string line = std::string(hex) + "\n";
    bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot write " + temp.string());
    }
    bool created = ::link(temp.c_str(), path.c_str()) == 0;
    ::unlink(temp.c_str());
    if (!created) return ReadSecret(path);  // another server made it first
    notes.push_back(std::string("generated a new ") + what + " in " + path.string());
    return hex;
}

}  // namespace

Settings Settings::Load(const std::optional<std::string>& configPath,
                        const std::function<const char*(const char*)>& getenv) {
    Settings s;
    if (configPath) {
        std::ifstream in(*configPath);
        if (!in) throw std::runtime_error("cannot read config file " + *configPath);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::string text = Trim(line);
            if (text.empty() || text[0] == '#') continue;
            auto eq = text.find('=');
            if (eq == std::string::npos)
                throw std::runtime_error(*configPath + ":" + std::to_string(number) + ": expected name = value");
            Apply(s, Trim(text.substr(0, eq)), Trim(text.substr(eq + 1)));
        }
    }
    for (const char* name : kNames) {
        if (const char* value = getenv(EnvName(name).c_str())) Apply(s, name, value);
    }
    return s;
}

void Settings::ProvideSecrets() {
    if (!receiptKey.empty() && !tokenPepper.empty()) return;
    PrepareDataDir();
    if (tokenPepper.empty()) tokenPepper = KeptSecret(fs::path(dataDir) / "token-pepper", "token pepper", notes);
    if (receiptKey.empty()) receiptKey = KeptSecret(fs::path(dataDir) / "receipt-key", "receipt key", notes);
}

void Settings::PrepareDataDir() const {
    fs::path dir = fs::absolute(dataDir);
    if (!fs::exists(dir)) {
        fs::create_directories(dir.parent_path());
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot create data dir " + dir.string());
    }
    if (!PrivateDir(dir.string()))
        throw std::runtime_error("data dir " + dir.string() +
                                 " is not a directory of this user that only it may write; set data_dir to one");
}

bool Settings::PrivateDir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace server
