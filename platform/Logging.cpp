#include "platform/Logging.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <vector>

namespace platform {

void Logging::Setup(const std::filesystem::path& dataDir, bool debug) {
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
    try {
        sinks.push_back(
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>((dataDir / "bingo.log").string(), 1024 * 1024, 3));
    } catch (const spdlog::spdlog_ex& e) {
        // Logging to stderr alone is better than not starting.
        sinks.front()->log(spdlog::details::log_msg("bingo", spdlog::level::warn, e.what()));
    }
    auto logger = std::make_shared<spdlog::logger>("bingo", sinks.begin(), sinks.end());
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$ %v");
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    SetDebug(debug);
}

void Logging::SetDebug(bool debug) { spdlog::set_level(debug ? spdlog::level::debug : spdlog::level::info); }

}  // namespace platform
