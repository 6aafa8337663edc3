/*
 * Carries either a result or an error text as a return value. Both constructors are implicit, so a
 * function can return a plain value or an Error directly. Callers test Ok or the bool conversion
 * before they take either side.
 */
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Error {
    std::string message;
};

// A value or the reason there is none; crosses module borders instead of an exception.
template <class T>
class ErrorOr {
public:
    ErrorOr(T value) : _state(std::move(value)) {}
    ErrorOr(Error error) : _state(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(_state); }
    explicit operator bool() const { return Ok(); }
    // Throws std::bad_variant_access when this holds an error.
    T& Value() { return std::get<T>(_state); }
    const T& Value() const { return std::get<T>(_state); }
    // Moves the value out; Ok stays true afterwards, but the value left behind is moved-from.
    T Release() { return std::move(std::get<T>(_state)); }
    const std::string& ErrorText() const { return std::get<Error>(_state).message; }

private:
    std::variant<T, Error> _state;
};

template <>
class ErrorOr<void> {
public:
    // Default construction means success, so "return {};" reports it.
    ErrorOr() = default;
    ErrorOr(Error error) : _error(std::move(error)) {}

    bool Ok() const { return !_error; }
    explicit operator bool() const { return Ok(); }
    // Call only after a failure: unlike the general template, this does not check.
    const std::string& ErrorText() const { return _error->message; }

private:
    std::optional<Error> _error;
};

using Status = ErrorOr<void>;

}  // namespace platform
