// The design tables by version. The version list and the one-table answers are bare arrays;
// rows go out as their wire records, so seed columns meant for the server stay on it.
#include <map>

#include "protocol/JsonMapping.h"
#include "protocol/SpecRecords.h"
#include "server/api/Api.h"
#include "server/api/Code.h"
#include "server/seed/SeedTables.h"

namespace server {
namespace {

template <class T>
std::vector<T> Rows(std::string_view table) {
    auto rows = protocol::FromJson<std::vector<T>>(*seed::Table(table));
    return rows ? *rows : std::vector<T>{};
}

// Every answer is built once: the tables do not change while the server runs.
struct Answers {
    nlohmann::json versions;
    nlohmann::json all;
    std::map<std::string, nlohmann::json, std::less<>> tables;
};

const Answers& Built() {
    static const Answers answers = [] {
        Answers a;
        auto versions = protocol::FromJson<std::vector<PacketSpecDataVersion>>(seed::Versions());
        a.versions = protocol::ToJson(versions ? *versions : std::vector<PacketSpecDataVersion>{});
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
        a.all = protocol::ToJson(all);
        for (const auto& table : protocol::kSpecTables) a.tables[std::string(table.name)] = a.all[std::string(table.name)];
        return a;
    }();
    return answers;
}

nlohmann::json Versions(Context&, const nlohmann::json&) { return Built().versions; }

nlohmann::json All(Context&, const nlohmann::json&) { return Built().all; }

nlohmann::json OneTable(Context&, const nlohmann::json& body) {
    auto req = protocol::FromJson<ReqPacketGetSpecData>(body);
    if (!req) return Refused(Code::BadRequest);
    const auto& tables = Built().tables;
    auto it = tables.find(req->data);
    if (it == tables.end()) return Refused(Code::NotFound);
    return it->second;
}

}  // namespace

void RegisterSpecCommands(Api& api) {
    api.Add("spec/get_spec_data_version", false, Versions);
    api.Add("spec/get_spec_all_data", false, All);
    api.Add("spec/get_spec_data", false, OneTable);
}

}  // namespace server
