#pragma once
#include <map>
#include <string>

// Reads a social friends answer ({"data": [{"id": …, "name": …}, …]}) into id → name.
class FriendListParsing {
public:
    // Empty for text that is not such an answer; a later entry of an id replaces an earlier one.
    static std::map<std::string, std::string> Parsing(const std::string& text);
};
