#pragma once
// What a command handler returns: its answer record, or a refusal with its code.
#include <string_view>
#include <utility>
#include <variant>

#include "server/api/Code.h"

namespace server {

struct Refusal {
    Code code;
};

inline Refusal Refused(Code code) { return Refusal{code}; }

// An answer body written once at start (the design tables do not change while the server
// runs); sent as it is.
struct WrittenAnswer {
    std::string_view body;
};

template <class T>
class [[nodiscard]] Answer {
public:
    Answer(T record) : _state(std::move(record)) {}
    Answer(Refusal refusal) : _state(refusal.code) {}

    bool Ok() const { return std::holds_alternative<T>(_state); }
    const T& Record() const { return std::get<T>(_state); }
    Code RefusalCode() const { return std::get<Code>(_state); }

private:
    std::variant<T, Code> _state;
};

}  // namespace server
