#include "platform/Logging.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <iterator>

#include "tests/kit/TempDir.h"

namespace platform {
namespace {

TEST(Logging, WritesToTheDataDirAndShowsDebugLinesOnlyWhenAsked) {
    auto previous = spdlog::default_logger();
    testkit::TempDir dir;
    Logging::Setup(dir.Path(), false);
    spdlog::debug("hidden detail");
    spdlog::info("lobby opened");
    Logging::SetDebug(true);
    spdlog::debug("shown detail");
    spdlog::default_logger()->flush();
    spdlog::set_default_logger(previous);

    std::ifstream in(dir.Path() / "bingo.log");
    std::string log{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(log.find("lobby opened"), std::string::npos);
    EXPECT_NE(log.find("shown detail"), std::string::npos);
    EXPECT_EQ(log.find("hidden detail"), std::string::npos);
}

}  // namespace
}  // namespace platform
