#pragma once
#include <nlohmann/json.hpp>

#include <string>

// One command in flight: where it goes, what it sends, and what to do with the answer text.
class WebCommandBase {
public:
    virtual ~WebCommandBase() = default;

    // Reads the answer and hands it to the caller; returns why it could not ("" when it did).
    virtual std::string DoCallback(const std::string& jsonData) = 0;
    // The request record as JSON, written through its field list.
    virtual const nlohmann::json& GetReqPacketBase() const = 0;

    std::string URL;     // base address followed by the endpoint path
    std::string subUrl;  // the endpoint path, for the log
    // The sign-in answer carries the access token: its text never goes to the log.
    bool logAnswer = true;
};
