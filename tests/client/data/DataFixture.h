#pragma once
// The data managers over a fresh data directory, reopened at will as a restart would.
#include "client/data/LocalStorage.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "tests/kit/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace clienttest {

class DataFixture : public testing::Test {
protected:
    void SetUp() override { Restart(); }

    // Drops the managers and opens everything again from the files on disk.
    void Restart() {
        player.reset();
        spec.reset();
        storage.reset();
        auto opened = LocalStorage::Open(dir.Path());
        ASSERT_TRUE(opened) << opened.ErrorText();
        storage = opened.Release();
        spec = std::make_unique<SpecDataManager>(*storage);
        player = std::make_unique<PlayerDataManager>(*storage, *spec);
    }

    testkit::TempDir dir;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<SpecDataManager> spec;
    std::unique_ptr<PlayerDataManager> player;
};

inline PacketSpecDataVersion Version(const std::string& table, int version) {
    PacketSpecDataVersion row;
    row.table_name = table;
    row.table_version = version;
    return row;
}

}  // namespace clienttest
