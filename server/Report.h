#pragma once
// `bingo-server report --days N`: what the players did per UTC day, from the analytics events.
#include <chrono>
#include <string>

namespace server {

class Store;

// The last `days` UTC days up to the one holding `now`, oldest first, as a table of text.
std::string DailyReport(Store& store, int days, std::chrono::system_clock::time_point now);

}  // namespace server
