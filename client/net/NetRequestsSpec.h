#pragma once
// The spec commands, sent before sign-in. Their callers apply what arrives without looking at
// `code`, so the transport itself turns a refused answer, or one without the table it was
// asked for, into a lost connection: nothing is applied or saved and the cached versions stay,
// so the tables are fetched again next time.
#include "client/net/NetRequest.h"
#include "protocol/Commands.h"

#include <string>
#include <vector>

template <const auto& Command>
struct NetRequestSpec : NetRequest<Command, OnRefusal::NotChecked> {
    using Base = NetRequest<Command, OnRefusal::NotChecked>;

    static void Request(typename Base::Callback callback) {
        auto cmd = Base::MakeCommand(Base::NewRecord(), std::move(callback));
        cmd->refuseNonZeroCode = true;
        if (!Command.shell.empty()) {
            cmd->requiredMembers = {std::string(Command.shell)};
        } else {
            for (const auto& table : protocol::kSpecTables) cmd->requiredMembers.emplace_back(table.name);
        }
        Base::Post(std::move(cmd));
    }
};

using NetRequestGetSpecDataVersion = NetRequestSpec<protocol::commands::GetSpecDataVersion>;
using NetRequestGetSpecData_All = NetRequestSpec<protocol::commands::GetSpecData_All>;
using NetRequestGetSpecData_Option = NetRequestSpec<protocol::commands::GetSpecData_Option>;
using NetRequestGetSpecData_Exp = NetRequestSpec<protocol::commands::GetSpecData_Exp>;
using NetRequestGetSpecData_Item = NetRequestSpec<protocol::commands::GetSpecData_Item>;
using NetRequestGetSpecData_Puzzle = NetRequestSpec<protocol::commands::GetSpecData_Puzzle>;
using NetRequestGetSpecData_Spin = NetRequestSpec<protocol::commands::GetSpecData_Spin>;
using NetRequestGetSpecData_Rank = NetRequestSpec<protocol::commands::GetSpecData_Rank>;
using NetRequestGetSpecData_ShopCoin = NetRequestSpec<protocol::commands::GetSpecData_ShopCoin>;
using NetRequestGetSpecData_ShopItem = NetRequestSpec<protocol::commands::GetSpecData_ShopItem>;
using NetRequestGetSpecData_StarterPack = NetRequestSpec<protocol::commands::GetSpecData_StarterPack>;
using NetRequestGetSpecData_Mission = NetRequestSpec<protocol::commands::GetSpecData_Mission>;
