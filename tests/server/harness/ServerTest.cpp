/*
 * Gives each test its database URL and starts servers or opens a store on it. SetUp chooses _db by
 * the back end's name, and StartServer and OpenStore both use it, so they see the same data.
 */
#include "tests/server/harness/ServerTest.h"

#include "tests/server/harness/PgCluster.h"

namespace testing_server {

std::vector<std::string> Backends() { return {"sqlite", "postgresql"}; }

std::string BackendName(const testing::TestParamInfo<std::string>& info) { return info.param; }

void ServerTest::SetUp() {
    if (GetParam() == "sqlite") {
        _db = "sqlite:" + (_dir.Path() / "bingo.db").string();
        return;
    }
    std::string why;
    PgCluster* cluster = PgCluster::Shared(why);
    // GTEST_SKIP returns from SetUp, so _db stays empty on this path.
    if (!cluster) GTEST_SKIP() << "no PostgreSQL cluster: " << why;
    _db = cluster->NewDatabase();
}

std::unique_ptr<ServerProcess> ServerTest::StartServer(std::map<std::string, std::string> env,
                                                       const std::string& name) {
    // `name` picks the data dir: two servers in one test need different names to keep their logs
    // apart, while sharing _db.
    return std::make_unique<ServerProcess>(_db, _dir.Path() / name, std::move(env));
}

std::unique_ptr<server::Store> ServerTest::OpenStore() const { return server::Store::Open(_db, 2); }

}  // namespace testing_server
