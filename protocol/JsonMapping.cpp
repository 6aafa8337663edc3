/*
 * Converts JSON values to and from the C++ types that wire records are made of, through overloads
 * of Read and Write. A failed Read returns text starting with ": "; the grid and event-parameter
 * readers pass it through At with the row, column or key, and Describe strips the leading mark.
 * Null is accepted for text, date-times, grids and event parameters, but refused for numbers and
 * booleans.
 */
#include "protocol/JsonMapping.h"

#include <climits>
#include <cmath>

namespace protocol::detail {

base::Status Read(const Json& json, int& out) {
    // The library also reports unsigned values as integers, so this test must come first. Read as
    // int64, 18446744073709551615 would turn into -1 and pass the range check below.
    if (json.is_number_unsigned()) {
        auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(INT_MAX)) return base::Error{": number out of range"};
        out = static_cast<int>(value);
        return {};
    }
    if (json.is_number_integer()) {
        auto value = json.get<std::int64_t>();
        if (value < INT_MIN || value > INT_MAX) return base::Error{": number out of range"};
        out = static_cast<int>(value);
        return {};
    }
    if (!json.is_number()) return base::Error{": expected a number"};
    // JSON has one number type: 5.0 is a fine 5, but 5.5 is not a whole number.
    double value = json.get<double>();
    if (value != std::floor(value)) return base::Error{": expected a whole number"};
    // Casting a double outside int's range is undefined, so this check comes before the cast. 3e9
    // is whole but stops here.
    if (value < INT_MIN || value > INT_MAX) return base::Error{": number out of range"};
    out = static_cast<int>(value);
    return {};
}

base::Status Read(const Json& json, bool& out) {
    if (!json.is_boolean()) return base::Error{": expected true or false"};
    out = json.get<bool>();
    return {};
}

base::Status Read(const Json& json, double& out) {
    if (!json.is_number()) return base::Error{": expected a number"};
    double value = json.get<double>();
    if (!std::isfinite(value)) return base::Error{": number out of range"};
    out = value;
    return {};
}

base::Status Read(const Json& json, std::string& out) {
    if (json.is_null()) {
        out.clear();
        return {};
    }
    if (!json.is_string()) return base::Error{": expected a string"};
    out = json.get_ref<const std::string&>();
    return {};
}

base::Status Read(const Json& json, DateTime& out) {
    if (json.is_null()) {
        out.reset();
        return {};
    }
    if (!json.is_string()) return base::Error{": expected a date-time text"};
    const auto& text = json.get_ref<const std::string&>();
    if (text.empty()) {
        out.reset();
        return {};
    }
    out = ParseDateTime(text);
    // A malformed text is an error, not none, so it cannot pass for a null from the server.
    if (!out) return base::Error{": not an ISO 8601 date-time: \"" + text + "\""};
    return {};
}

base::Status Read(const Json& json, Grid& out) {
    // Null leaves the grid as it was, whereas the text and date-time readers clear their target.
    if (json.is_null()) return {};
    const char* shape = ": expected 5 rows of 5 numbers";
    if (!json.is_array() || json.size() != 5) return base::Error{shape};
    for (std::size_t row = 0; row < 5; ++row) {
        const Json& cells = json[row];
        if (!cells.is_array() || cells.size() != 5) return base::Error{shape};
        for (std::size_t column = 0; column < 5; ++column) {
            // Cells go straight into `out`, so a failure partway leaves the earlier cells already
            // replaced.
            auto read = Read(cells[column], out[row][column]);
            if (!read) return base::Error{At(row, At(column, read.ErrorText()))};
        }
    }
    return {};
}

base::Status Read(const Json& json, AppEventParams& out) {
    // Cleared first so that keys from an earlier read do not mix with the new ones.
    out.values.clear();
    if (json.is_null()) return {};
    if (!json.is_object()) return base::Error{": expected an object"};
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            out.values[key] = value.get<std::string>();
        } else if (value.is_number_float()) {
            // Decimals are tested before other numbers because is_number holds for both, and the
            // int reader would turn 1.0 into 1.
            double number = 0;
            if (auto read = Read(value, number); !read) return base::Error{At(key.c_str(), read.ErrorText())};
            out.values[key] = number;
        } else if (value.is_number()) {
            // A whole number beyond int, such as 3000000000, fails the read and is not kept as a
            // double.
            int number = 0;
            if (auto read = Read(value, number); !read) return base::Error{At(key.c_str(), read.ErrorText())};
            out.values[key] = number;
        } else {
            return base::Error{At(key.c_str(), ": expected a number or a text")};
        }
    }
    return {};
}

Json Write(int value) { return value; }
Json Write(bool value) { return value; }
Json Write(double value) { return value; }
Json Write(const std::string& value) { return value; }

Json Write(const DateTime& value) { return value ? Json(FormatDateTime(*value)) : Json(nullptr); }

Json Write(const Grid& value) {
    Json rows = Json::array();
    for (const auto& row : value) rows.push_back(Json(row));
    return rows;
}

Json Write(const AppEventParams& value) {
    Json object = Json::object();
    // visit stores the alternative actually held, so a double 1 is written as 1.0 and reads back
    // as a double.
    for (const auto& [key, entry] : value.values) std::visit([&](const auto& v) { object[key] = v; }, entry);
    return object;
}

std::string Describe(const std::string& failure) {
    // ": expected a number" becomes "expected a number", and a leading "." is dropped likewise;
    // other text is returned unchanged.
    if (failure.rfind(": ", 0) == 0) return failure.substr(2);
    if (failure.rfind(".", 0) == 0) return failure.substr(1);
    return failure;
}

std::optional<Json> Parse(std::string_view text, std::string& error) {
    // The parser throws on malformed text. Catching it here gives callers an empty result and a
    // message; on success `error` is left untouched.
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        error = std::string("not JSON: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace protocol::detail
