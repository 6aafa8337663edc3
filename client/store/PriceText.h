#pragma once
#include <string>

// A price in its shortest decimal form: 0.99 as "0.99", 5 as "5".
std::string PriceText(double price);
