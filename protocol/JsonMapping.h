#pragma once
// Wire records to and from JSON through each record's field list (WireFields.h).
// Reading: absent members keep their defaults, null strings read as "", null date-times as
// none, and a member of the wrong type fails the whole read with a message naming its path.
// Nothing here throws: a failed read is a result with an error text.
#include "base/ErrorOr.h"
#include "protocol/AppEventParams.h"
#include "protocol/DateTime.h"
#include "protocol/Grid.h"
#include "protocol/WireFields.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace protocol {

using Json = nlohmann::json;

namespace detail {

struct FieldProbe {
    template <class F>
    void operator()(const char*, F&) {}
};

}  // namespace detail

template <class T>
concept WireRecord = requires(T& record, detail::FieldProbe& probe) {
    T::VisitFields(record, probe);
};

namespace detail {

// Where a failure lies, as "[i]" or ".name" before its reason. Built by appending: g++ 12 warns
// falsely about "literal" + std::string in optimised builds.
inline std::string At(std::size_t index, const std::string& why) {
    return std::string("[").append(std::to_string(index)).append("]").append(why);
}
inline std::string At(const char* name, const std::string& why) { return std::string(".").append(name).append(why); }

// Each Read fails with ": why", to which the callers on the way
// out prepend the member path (".user.user_item[2]").
base::Status Read(const Json& json, int& out);
base::Status Read(const Json& json, bool& out);
base::Status Read(const Json& json, double& out);
base::Status Read(const Json& json, std::string& out);
base::Status Read(const Json& json, DateTime& out);
base::Status Read(const Json& json, Grid& out);
base::Status Read(const Json& json, AppEventParams& out);
template <class T>
base::Status Read(const Json& json, std::vector<T>& out);
template <class T>
base::Status Read(const Json& json, std::optional<T>& out);
template <WireRecord T>
base::Status Read(const Json& json, T& out);

Json Write(int value);
Json Write(bool value);
Json Write(double value);
Json Write(const std::string& value);
Json Write(const DateTime& value);
Json Write(const Grid& value);
Json Write(const AppEventParams& value);
template <class T>
Json Write(const std::vector<T>& values);
template <class T>
Json Write(const std::optional<T>& value);
template <WireRecord T>
Json Write(const T& record);

// "user.coin: expected an integer" from ".user.coin: expected an integer".
std::string Describe(const std::string& failure);
std::optional<Json> Parse(std::string_view text, std::string& error);

class FieldReader {
public:
    explicit FieldReader(const Json& object) : _object(object) {}

    template <class F>
    void operator()(const char* name, F& field) {
        if (!_status) return;
        auto it = _object.find(name);
        if (it == _object.end()) return;
        if (auto read = Read(*it, field); !read) _status = base::Error{At(name, read.ErrorText())};
    }

    base::Status& Status() { return _status; }

private:
    const Json& _object;
    base::Status _status;
};

class FieldWriter {
public:
    explicit FieldWriter(Json& object) : _object(object) {}

    template <class F>
    void operator()(const char* name, const F& field) {
        _object[name] = Write(field);
    }

private:
    Json& _object;
};

template <class T>
base::Status Read(const Json& json, std::vector<T>& out) {
    out.clear();
    if (json.is_null()) return {};
    if (!json.is_array()) return base::Error{": expected an array"};
    out.resize(json.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto read = Read(json[i], out[i]);
        if (!read) return base::Error{At(i, read.ErrorText())};
    }
    return {};
}

template <class T>
base::Status Read(const Json& json, std::optional<T>& out) {
    if (json.is_null()) {
        out.reset();
        return {};
    }
    out.emplace();
    return Read(json, *out);
}

template <WireRecord T>
base::Status Read(const Json& json, T& out) {
    if (json.is_null()) return {};
    if (!json.is_object()) return base::Error{": expected an object"};
    FieldReader reader(json);
    T::VisitFields(out, reader);
    return std::move(reader.Status());
}

template <class T>
Json Write(const std::vector<T>& values) {
    Json array = Json::array();
    for (const auto& value : values) array.push_back(Write(value));
    return array;
}

template <class T>
Json Write(const std::optional<T>& value) {
    return value ? Write(*value) : Json(nullptr);
}

template <WireRecord T>
Json Write(const T& record) {
    Json object = Json::object();
    FieldWriter writer(object);
    T::VisitFields(record, writer);
    return object;
}

}  // namespace detail

template <class T>
Json ToJson(const T& value) {
    return detail::Write(value);
}

// The compact body we send. Text that is not valid UTF-8 goes out with U+FFFD in place of the
// bad bytes rather than failing the write.
template <class T>
std::string WriteJson(const T& value) {
    return ToJson(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <class T>
base::ErrorOr<T> FromJson(const Json& json) {
    // A whole body must be an object: a bare null would otherwise read as a successful answer.
    if constexpr (WireRecord<T>) {
        if (!json.is_object()) return base::Error{"expected an object"};
    }
    T value{};
    if (auto read = detail::Read(json, value); !read) return base::Error{detail::Describe(read.ErrorText())};
    return value;
}

template <class T>
base::ErrorOr<T> ReadJson(std::string_view text) {
    std::string error;
    auto json = detail::Parse(text, error);
    if (!json) return base::Error{std::move(error)};
    return FromJson<T>(*json);
}

// Answers the server sends bare (a JSON array) are read as the one member `shell` of T;
// an empty shell reads the body as T itself.
template <class T>
base::ErrorOr<T> ReadAnswer(std::string_view body, std::string_view shell) {
    if (shell.empty()) return ReadJson<T>(body);
    std::string error;
    auto json = detail::Parse(body, error);
    if (!json) return base::Error{std::move(error)};
    Json wrapped = Json::object();
    wrapped[std::string(shell)] = std::move(*json);
    return FromJson<T>(wrapped);
}

// The server's side of the same: the bare `shell` member of the answer, or the whole answer.
template <class T>
std::string WriteAnswer(const T& answer, std::string_view shell) {
    Json json = ToJson(answer);
    const Json& body = shell.empty() ? json : json[std::string(shell)];
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace protocol
