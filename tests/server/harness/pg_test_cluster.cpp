// The test run's PostgreSQL cluster: `start INFO_FILE` starts one in a temporary directory and
// describes it in INFO_FILE; `stop INFO_FILE` stops it and removes the directory.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/kit/TempDir.h"
#include "tests/server/harness/PgCluster.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pg_test_cluster start|stop INFO_FILE\n");
        return 2;
    }
    std::string command = argv[1];
    std::filesystem::path info = argv[2];
    using testing_server::PgCluster;
    try {
        if (command == "start") {
            std::filesystem::remove(info);
            if (!PgCluster::Installed()) {
                std::printf("PostgreSQL is not installed: the PostgreSQL cases will be skipped\n");
                return 0;
            }
            if (auto running = PgCluster::Attach(info)) return 0;
            testkit::TempDir dir("bingo-pg");
            auto cluster = PgCluster::Start(dir.Path());
            cluster->WriteInfo(info);
            cluster->Keep();  // runs on for the tests; `stop` ends it and removes the folder
            std::printf("PostgreSQL test cluster in %s\n", dir.Path().c_str());
            dir.Release();
            return 0;
        }
        if (command == "stop") {
            if (auto cluster = PgCluster::Attach(info)) cluster->Stop();
            std::filesystem::remove(info);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
