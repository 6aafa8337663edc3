/*
 * Turns named text values into a Settings record and readies the secrets kept on disk. Load begins
 * with the defaults, applies the config file and then the environment, both through Apply, so the
 * later source wins. Check comes after the last change to the record, since it compares settings
 * that may come from different sources. ProvideSecrets first has the data directory created or
 * vetted, then reads or generates the secrets that are still empty. Bad settings come back as
 * errors, while trouble with the directory or a secret file throws.
 */
#include "server/Settings.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace server {
namespace {

namespace fs = std::filesystem;

// Strips the carriage return too, so config files with CRLF line ends read the same. A newline is
// kept, which ReadSecret relies on to notice further lines.
std::string Trim(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r");
    // Blank text has to leave here, because substr would throw on a start of npos.
    if (begin == std::string_view::npos) return {};
    auto end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(begin, end - begin + 1));
}

base::ErrorOr<long long> Number(const std::string& name, const std::string& text, long long min, long long max) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, as in "80x", and ec covers empty text and values
    // too large for long long. Both bounds are inclusive.
    if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max)
        return base::Error{"setting " + name + ": expected a whole number from " + std::to_string(min) + " to " +
                           std::to_string(max)};
    return value;
}

base::ErrorOr<double> Seconds(const std::string& name, const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The range is tested in negated form so that NaN, which strtod accepts and which fails both
    // comparisons, is refused as well.
    if (text.empty() || end != text.c_str() + text.size() || !(value > 0.0 && value <= 60.0))
        return base::Error{"setting " + name + ": expected seconds above 0, at most 60"};
    return value;
}

// Sets the one member that belongs to `name`, matched with its case. Numbers are checked against
// the range given in their branch; text settings are taken as they come, even empty. A new setting
// needs a branch here and an entry in kNames, or the environment cannot set it.
base::Status Apply(Settings& s, const std::string& name, const std::string& value) {
    if (name == "port")
        s.port = static_cast<int>(TRY(Number(name, value, 0, 65535)));
    else if (name == "bind")
        s.bind = value;
    else if (name == "db")
        s.db = value;
    else if (name == "data_dir")
        s.dataDir = value;
    else if (name == "receipt_key")
        s.receiptKey = value;
    else if (name == "token_pepper")
        s.tokenPepper = value;
    else if (name == "admin_password")
        s.adminPassword = value;
    else if (name == "token_lifetime")
        s.tokenLifetime = std::chrono::seconds(TRY(Number(name, value, 1, 365LL * 24 * 3600)));
    else if (name == "body_limit")
        s.bodyLimit = static_cast<std::size_t>(TRY(Number(name, value, 1024, 64 << 20)));
    else if (name == "login_per_minute_per_device")
        s.loginPerMinutePerDevice = static_cast<int>(TRY(Number(name, value, 1, 1'000'000'000)));
    else if (name == "login_per_minute_per_address")
        s.loginPerMinutePerAddress = static_cast<int>(TRY(Number(name, value, 1, 1'000'000'000)));
    else if (name == "event_batches_per_minute")
        s.eventBatchesPerMinute = static_cast<int>(TRY(Number(name, value, 1, 1'000'000'000)));
    else if (name == "admin_per_minute")
        s.adminPerMinute = static_cast<int>(TRY(Number(name, value, 1, 1'000'000)));
    else if (name == "request_deadline")
        s.requestDeadline = TRY(Seconds(name, value));
    else if (name == "keep_alive")
        s.keepAlive = static_cast<int>(TRY(Number(name, value, 0, 3600)));
    else if (name == "trusted_proxies") {
        // A later source replaces the list of an earlier one instead of adding to it.
        s.trustedProxies.clear();
        std::stringstream list(value);
        for (std::string address; std::getline(list, address, ',');) {
            // "a, b,," gives "a" and "b". For a blank entry find_first_not_of returns npos, so the
            // whole entry is erased and then skipped below.
            address.erase(0, address.find_first_not_of(' '));
            address.erase(address.find_last_not_of(' ') + 1);
            if (!address.empty()) s.trustedProxies.push_back(address);
        }
    } else if (name == "threads")
        s.threads = static_cast<int>(TRY(Number(name, value, 2, 4096)));
    else if (name == "db_pool")
        s.dbPool = static_cast<int>(TRY(Number(name, value, 1, 1024)));
    else if (name == "access_log")
        s.accessLog = TRY(Number(name, value, 0, 1)) == 1;
    else if (name == "access_log_file")
        s.accessLogFile = value;
    else if (name == "access_log_rotate_mb")
        s.accessLogRotateMb = static_cast<int>(TRY(Number(name, value, 1, 1 << 20)));
    else if (name == "ball_seconds")
        s.ballSeconds = TRY(Seconds(name, value));
    else if (name == "rank_refresh")
        s.rankRefreshSeconds = static_cast<int>(TRY(Number(name, value, 0, 3600)));
    else if (name == "test_clock")
        s.testClock = TRY(Number(name, value, 0, 1)) == 1;
    else if (name == "play_seed")
        s.playSeed = static_cast<std::uint64_t>(TRY(Number(name, value, 0, LLONG_MAX)));
    else
        return base::Error{"unknown setting " + name};
    return {};
}

// The settings Load looks for in the environment. Each name must be one that Apply knows, or
// setting its variable would end in an error.
const char* const kNames[] = {"port",
                              "bind",
                              "db",
                              "data_dir",
                              "receipt_key",
                              "token_pepper",
                              "admin_password",
                              "token_lifetime",
                              "body_limit",
                              "login_per_minute_per_device",
                              "login_per_minute_per_address",
                              "event_batches_per_minute",
                              "admin_per_minute",
                              "request_deadline",
                              "keep_alive",
                              "trusted_proxies",
                              "threads",
                              "db_pool",
                              "access_log",
                              "access_log_file",
                              "access_log_rotate_mb",
                              "ball_seconds",
                              "rank_refresh",
                              "test_clock",
                              "play_seed"};

// data_dir becomes BINGO_DATA_DIR; characters other than a to z pass unchanged.
std::string EnvName(const std::string& name) {
    std::string out = "BINGO_";
    for (char c : name) out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

// Two digits for each of the 32 random bytes KeptSecret draws.
constexpr std::size_t kSecretHexDigits = 64;

// A kept secret is what KeptSecret wrote: one line of 64 hex digits. Anything else is a damaged
// file, refused rather than used as a weaker key.
std::string ReadSecret(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    // A file that could not be opened has its fail bit set without end of file, and is reported
    // here rather than as damaged.
    if (!in.eof() && !in) throw std::runtime_error("cannot read the secret file " + path.string());
    // Without a newline find gives npos, which min cuts down to the text's size, so a file lacking
    // the final newline is accepted.
    const std::size_t newline = std::min(text.size(), text.find('\n'));
    std::string value = Trim(text.substr(0, newline));
    const bool hex =
        value.size() == kSecretHexDigits && value.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    // The size comparison comes first because substr would throw when nothing follows the value.
    // After the newline, spaces, tabs and carriage returns are tolerated, but a second newline is
    // not.
    const bool oneLine = newline == text.size() || Trim(text.substr(newline + 1)).empty();
    if (!hex || !oneLine) {
        sodium_memzero(text.data(), text.size());
        throw std::runtime_error("the secret file " + path.string() +
                                 " is damaged (it should hold one line of 64 hex digits): restore it, or remove it "
                                 "to have a new one made, which ends every sign-in and receipt made with the old one");
    }
    // Wipes the raw file text; sodium_memzero is used because a plain memset before the end of a
    // buffer's life may be optimized away.
    sodium_memzero(text.data(), text.size());
    return value;
}

// Reads the secret kept in `path`, or creates it: written to a private temporary file and
// linked into place, so two servers starting together on one data dir agree on one value.
std::string KeptSecret(const fs::path& path, const char* what, std::vector<std::string>& notes) {
    if (fs::exists(path)) {
        struct stat st {};
        // The mask 077 picks the group and other bits: 0644 leaves 044 and is tightened to 0600,
        // while 0600 leaves 0 and stays as it is.
        if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
            ::chmod(path.c_str(), 0600);
            notes.push_back(std::string("made ") + path.string() + " readable by its owner only");
        }
        return ReadSecret(path);
    }
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // 64 digits and the terminating zero that sodium_bin2hex writes.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);

    fs::path temp = path;
    // The process id keeps two starting servers off each other's temporary file, and staying in
    // the same directory keeps it on one file system, which a hard link requires.
    temp += ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + temp.string());
    std::string line = std::string(hex) + "\n";
    // The whole line must be written and synced before the link below, so that the final name does
    // not appear with partial content.
    bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot write " + temp.string());
    }
    // link fails when the name exists, where rename would replace it, so the first server's value
    // stands. Removing the temporary name afterwards leaves the linked file intact.
    bool created = ::link(temp.c_str(), path.c_str()) == 0;
    ::unlink(temp.c_str());
    // If the link failed for some other reason and there is no file to read, ReadSecret throws.
    if (!created) return ReadSecret(path);  // another server made it first
    notes.push_back(std::string("generated a new ") + what + " in " + path.string());
    return hex;
}

}  // namespace

base::ErrorOr<Settings> Settings::Load(const std::optional<std::string>& configPath,
                                       const std::function<const char*(const char*)>& getenv) {
    Settings s;
    if (configPath) {
        std::ifstream in(*configPath);
        if (!in) return base::Error{"cannot read config file " + *configPath};
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // Blank and comment lines are counted too, so the number in an error matches the line
            // in the file.
            ++number;
            std::string text = Trim(line);
            // A # counts as a comment at the start of a line; after a value it is part of the
            // value.
            if (text.empty() || text[0] == '#') continue;
            // Splitting at the first = lets a value hold more of them, as a database URL with
            // parameters may.
            auto eq = text.find('=');
            if (eq == std::string::npos)
                return base::Error{*configPath + ":" + std::to_string(number) + ": expected name = value"};
            TRY(Apply(s, Trim(text.substr(0, eq)), Trim(text.substr(eq + 1))));
        }
    }
    for (const char* name : kNames) {
        // A variable that is set but empty is applied too: it clears a text setting and is an
        // error for a numeric one. Unlike values from the file, these are not trimmed.
        if (const char* value = getenv(EnvName(name).c_str())) TRY(Apply(s, name, value));
    }
    return s;
}

base::Status Settings::Check() const {
    if (testClock && bind != "127.0.0.1" && bind != "::1" && bind != "localhost")
        return base::Error{"setting test_clock: only on a server bound to a loopback address"};
    return {};
}

void Settings::ProvideSecrets() {
    // With both secrets configured the data directory is not touched here.
    if (!receiptKey.empty() && !tokenPepper.empty()) return;
    // Must come before the secrets are read or written, as it throws when other users could write
    // to the directory.
    PrepareDataDir();
    if (tokenPepper.empty()) tokenPepper = KeptSecret(fs::path(dataDir) / "token-pepper", "token pepper", notes);
    if (receiptKey.empty()) receiptKey = KeptSecret(fs::path(dataDir) / "receipt-key", "receipt key", notes);
}

void Settings::PrepareDataDir() const {
    // A relative name such as "data" has an empty parent path, which create_directories could not
    // make; the absolute one has a real parent.
    fs::path dir = fs::absolute(dataDir);
    if (!fs::exists(dir)) {
        fs::create_directories(dir.parent_path());
        // Missing parents get the default mode; the last directory alone is made with 0700. EEXIST
        // means another process made it after the check above, and the test below then judges it
        // like an existing one.
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot create data dir " + dir.string());
    }
    if (!PrivateDir(dir.string()))
        throw std::runtime_error("data dir " + dir.string() +
                                 " is not a directory of this user that only it may write; set data_dir to one");
}

// stat follows symbolic links, so the target is what gets judged. Others may read it: 0755 passes
// and 0775 does not. A path that cannot be examined gives false.
bool Settings::PrivateDir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace server
