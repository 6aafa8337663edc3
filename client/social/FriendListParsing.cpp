/*
 * Turns the text of a social friends answer into a map from id to name, skipping entries it can't
 * use and never throwing on malformed JSON.
 */
#include "client/social/FriendListParsing.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

std::map<std::string, std::string> FriendListParsing::Parsing(const std::string& text) {
    spdlog::debug("parsing {}", text);
    std::map<std::string, std::string> friends;
    // With exceptions switched off, bad text gives a discarded value, which is not an object, so
    // the check below returns the empty map.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return friends;
    const auto data = json.find("data");
    if (data == json.end() || !data->is_array()) return friends;
    for (const auto& entry : *data) {
        if (!entry.is_object()) continue;
        const auto id = entry.find("id"), name = entry.find("name");
        if (id == entry.end() || name == entry.end() || !id->is_string() || !name->is_string()) continue;
        friends[id->get<std::string>()] = name->get<std::string>();
    }
    return friends;
}
