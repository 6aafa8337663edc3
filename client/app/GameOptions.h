#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What the command line asked of this run.
struct GameOptions {
    bool headless = false;
    std::optional<double> seconds;  // quit after this much game time
    std::string screenshot;         // PNG path; empty: none
    double screenshotAt = 0;
    std::string size = "540x960";
    std::string dataDir;  // empty: the user data dir
    std::string server;   // empty: start a local server
    bool debugLog = false;
    int match = 0;                      // cards of a match opened at once; 0: the title
    bool autoplay = false;              // that match daubs every called number by itself
    int matches = 0;                    // with autoplay: play this many matches through the screens
    int cards = 4;                      // the card count those matches choose
    std::optional<std::uint64_t> seed;  // none: from the system's entropy
    bool adsFailToFill = false;         // every ad request fails, for tests
    std::string storeMode = "normal";   // the sandbox store: normal, deferred or failing
};
