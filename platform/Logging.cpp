/*
 * Builds two loggers over shared sinks: the default one writes to stderr and the rotating file,
 * fileOnly to the file alone. If the file cannot be opened, both names lead to the same stderr
 * logger.
 */
#include "platform/Logging.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <vector>

namespace platform {
namespace {

std::shared_ptr<spdlog::logger> fileOnly;

}  // namespace

void Logging::Setup(const std::filesystem::path& dataDir, bool debug) {
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
    // Cleared first, so a repeated Setup that cannot open its file does not keep the earlier
    // logger.
    fileOnly.reset();
    try {
        // Rotates at 1 MiB and keeps three older files beside the current one.
        sinks.push_back(
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>((dataDir / "bingo.log").string(), 1024 * 1024, 3));
        fileOnly = std::make_shared<spdlog::logger>("bingo", sinks.back());
    } catch (const spdlog::spdlog_ex& e) {
        // Logging to stderr alone is better than not starting.
        sinks.front()->log(spdlog::details::log_msg("bingo", spdlog::level::warn, e.what()));
    }
    auto logger = std::make_shared<spdlog::logger>("bingo", sinks.begin(), sinks.end());
    // Lines are few; a crash or a kill must not take the last of them along.
    for (auto* each : {logger.get(), fileOnly.get()}) {
        if (!each) continue;
        each->set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$ %v");
        each->flush_on(spdlog::level::trace);
    }
    if (!fileOnly) fileOnly = logger;
    spdlog::set_default_logger(logger);
    SetDebug(debug);
}

void Logging::SetDebug(bool debug) {
    const auto level = debug ? spdlog::level::debug : spdlog::level::info;
    spdlog::set_level(level);
    // fileOnly is built by hand and not registered with spdlog, so set_level above does not reach
    // it.
    if (fileOnly) fileOnly->set_level(level);
}

std::shared_ptr<spdlog::logger> Logging::FileOnly() { return fileOnly ? fileOnly : spdlog::default_logger(); }

}  // namespace platform
