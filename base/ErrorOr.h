#pragma once
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace base {

struct Error {
    std::string message;
};

// A value or the reason there is none; crosses module borders instead of an exception.
template <class T>
class [[nodiscard]] ErrorOr {
public:
    ErrorOr(T value) : _state(std::move(value)) {}
    ErrorOr(Error error) : _state(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(_state); }
    explicit operator bool() const { return Ok(); }
    T& Value() & { return std::get<T>(_state); }
    const T& Value() const& { return std::get<T>(_state); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T Release() { return std::move(std::get<T>(_state)); }
    const std::string& ErrorText() const { return std::get<Error>(_state).message; }
    Error TakeError() { return std::move(std::get<Error>(_state)); }

private:
    std::variant<T, Error> _state;
};

template <>
class [[nodiscard]] ErrorOr<void> {
public:
    ErrorOr() = default;
    ErrorOr(Error error) : _error(std::move(error)) {}

    bool Ok() const { return !_error; }
    explicit operator bool() const { return Ok(); }
    void Release() {}
    const std::string& ErrorText() const { return _error->message; }
    Error TakeError() { return std::move(*_error); }

private:
    std::optional<Error> _error;
};

using Status = ErrorOr<void>;

}  // namespace base

// Hands a failure up to the caller with its reason, else yields the value:
//   auto text = TRY(storage.Read(key));
// A statement expression (g++ and clang), so the value needs no second look-up.
#define TRY(expr)                                       \
    ({                                                  \
        auto&& tryResult_ = (expr);                     \
        if (!tryResult_) return tryResult_.TakeError(); \
        tryResult_.Release();                           \
    })
