/*
 * Swaps spdlog's default logger for one that writes into a string stream, and puts the former one
 * back at the end, so nested captures must end in reverse order.
 */
#include "tests/kit/LogCapture.h"

#include <spdlog/sinks/ostream_sink.h>

namespace testkit {

LogCapture::LogCapture() : _previous(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(_out);
    auto logger = std::make_shared<spdlog::logger>("capture", sink);
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

LogCapture::~LogCapture() { spdlog::set_default_logger(_previous); }

int LogCapture::Count(const std::string& part) const {
    int n = 0;
    const std::string text = Text();
    // Stepping one character on counts overlapping matches too.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace testkit
