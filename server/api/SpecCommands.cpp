// The design tables by version. The version list and the one-table answers are bare arrays;
// rows go out as their wire records, so seed columns meant for the server stay on it.
#include <map>

#include "protocol/JsonMapping.h"
#include "protocol/SpecRecords.h"
#include "server/api/Api.h"
#include "server/seed/SeedTables.h"

namespace server {
namespace {

template <class T>
std::vector<T> Rows(std::string_view table) {
    auto rows = protocol::FromJson<std::vector<T>>(*seed::Table(table));
    return rows ? *rows : std::vector<T>{};
}

// Every answer is written once: the tables do not change while the server runs.
struct Answers {
    std::string versions;
    std::string all;
    std::map<std::string, std::string, std::less<>> tables;
};

const Answers& Written() {
    static const Answers answers = [] {
        Answers a;
        ResPacketGetSpecDataVersion versions;
        if (auto read = protocol::FromJson<std::vector<PacketSpecDataVersion>>(seed::Versions())) versions.data = *read;
        a.versions = protocol::WriteAnswer(versions, protocol::commands::GetSpecDataVersion.shell);
        ResPacketGetSpecData_All all;
        all.option = Rows<PacketSpecOption>("option");
        all.exp = Rows<PacketSpecExp>("exp");
        all.item = Rows<PacketSpecItem>("item");
        all.puzzle = Rows<PacketSpecPuzzle>("puzzle");
        all.spin = Rows<PacketSpecSpinItem>("spin");
        all.rank = Rows<PacketSpecRank>("rank");
        all.shop_coin = Rows<PacketSpecShopCoin>("shop_coin");
        all.shop_item = Rows<PacketSpecShopItem>("shop_item");
        all.shop_starter = Rows<PacketSpecStarterPack>("shop_starter");
        all.daily_mission = Rows<PacketSpecMission>("daily_mission");
        a.all = protocol::WriteAnswer(all, protocol::commands::GetSpecData_All.shell);
        // A one-table answer is that table's member of the whole answer, bare.
        for (const auto& table : protocol::kSpecTables)
            a.tables[std::string(table.name)] = protocol::WriteAnswer(all, table.name);
        return a;
    }();
    return answers;
}

Answer<WrittenAnswer> Versions(Context&, const ReqPacketGetSpecDataVersion&) {
    return WrittenAnswer{Written().versions};
}

Answer<WrittenAnswer> All(Context&, const ReqPacketGetSpecData_All&) { return WrittenAnswer{Written().all}; }

Answer<WrittenAnswer> OneTable(Context&, const ReqPacketGetSpecData& req) {
    const auto& tables = Written().tables;
    auto it = tables.find(req.data);
    if (it == tables.end()) return Refused(Code::NotFound);
    return WrittenAnswer{it->second};
}

}  // namespace

void RegisterSpecCommands(Api& api) {
    api.Add<protocol::commands::GetSpecDataVersion>(Versions);
    api.Add<protocol::commands::GetSpecData_All>(All);
    // The ten one-table commands share one path, served by one handler; any of them names it.
    api.Add<protocol::commands::GetSpecData_Option>(OneTable);
}

}  // namespace server
