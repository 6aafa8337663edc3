#pragma once
// The fixture of the command tests: each test runs once per back end ("sqlite", "postgresql")
// on a database of its own; the PostgreSQL run is skipped, saying why, when no cluster can run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/db/Store.h"
#include "tests/kit/TempDir.h"
#include "tests/server/harness/ServerProcess.h"

namespace testing_server {

std::vector<std::string> Backends();

class ServerTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    std::unique_ptr<ServerProcess> StartServer(std::map<std::string, std::string> env = DefaultServerEnv(),
                                               const std::string& name = "server");
    // The same database, opened in the test for looking behind the server's back.
    std::unique_ptr<server::Store> OpenStore() const;

    testkit::TempDir _dir;
    std::string _db;
};

// "sqlite" / "postgresql" as test name suffixes.
std::string BackendName(const testing::TestParamInfo<std::string>& info);

}  // namespace testing_server
