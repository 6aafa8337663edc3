#pragma once
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

namespace testkit {

// Every line the program logs, down to the trace level, while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return _out.str(); }
    // How often `part` appears in what was logged.
    int Count(const std::string& part) const;

private:
    std::ostringstream _out;
    std::shared_ptr<spdlog::logger> _previous;
};

}  // namespace testkit
