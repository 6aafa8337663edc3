#pragma once
#include "client/data/DailyMissionData.h"
#include "client/data/LocalStorage.h"
#include "client/data/ProductData.h"
#include "protocol/PacketDailyMissionInfo.h"
#include "protocol/SpecData.h"
#include "protocol/SpecRecords.h"

#include <optional>
#include <string>
#include <vector>

// The design tables as the server publishes them, cached on the device with their versions so
// that a start-up downloads only what changed, and the lookups the rest of the game uses.
class SpecDataManager {
public:
    // Bumped whenever the cached text changes shape: an older cache is dropped and fetched again.
    static constexpr int cacheLayout = 1;

    explicit SpecDataManager(LocalStorage& storage);
    SpecDataManager(const SpecDataManager&) = delete;
    SpecDataManager& operator=(const SpecDataManager&) = delete;

    static SpecDataManager& Instance();
    static void SetInstance(SpecDataManager* manager);

    SpecData data;

    // ---- the cache under "SpecData"
    void LoadSpecData();
    void SaveSpecData();

    // ---- synchronisation
    // The tables whose cached version is missing or older; takes the list as the new versions.
    std::vector<std::string> GetNeedDownloadDataList(const std::vector<PacketSpecDataVersion>& dataVersionPacket);
    void SetSpecAll(const ResPacketGetSpecData_All& res);
    void SetSpecOption(const std::vector<PacketSpecOption>& rows);
    void SetSpecExp(const std::vector<PacketSpecExp>& rows);
    void SetSpecItem(const std::vector<PacketSpecItem>& rows);
    void SetSpecPuzzle(const std::vector<PacketSpecPuzzle>& rows);
    void SetSpecSpin(const std::vector<PacketSpecSpinItem>& rows);
    void SetSpecRank(const std::vector<PacketSpecRank>& rows);
    void SetSpecShopCoin(const std::vector<PacketSpecShopCoin>& rows);
    void SetSpecShopItem(const std::vector<PacketSpecShopItem>& rows);
    void SetSpecStarterPack(const std::vector<PacketSpecStarterPack>& rows);
    void SetSpecMission(const std::vector<PacketSpecMission>& rows);
    // Copies the tuning options into the match constants.
    void AdjustOptionValue() const;

    // ---- lookups: the first matching row, or none
    int GetNextExp(int curentLevel) const;
    const SpecSpin* GetSpin(int spinType, int spinTier) const;
    const SpecPuzzle* GetPuzzle(int pid) const;
    const SpecRank* GetRank(int tier, int rewardTier) const;
    const SpecShopCoin* GetSpecShopCoin(int sid) const;
    const SpecShopItem* GetSpecShopItem(int sid) const;
    const SpecStarterPack* GetSpecStarterPack(int sid) const;
    std::optional<std::string> GetSpecOptionValue(const std::string& option_id) const;
    // One row per spec mission, with the player's progress on the mission of the same `mid`.
    std::vector<DailyMissionData> GetDailyMissionData(const std::vector<PacketUserMission>& userMission) const;
    std::vector<ProductData> GetProductDataForShopCoin() const;
    std::vector<ProductData> GetProductDataForShopItem() const;

private:
    LocalStorage& _storage;
};
