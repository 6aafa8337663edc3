/*
 * Converts database cells to C++ types, guards the life of a transaction and picks the back end
 * from the address. Tx forwards its statements to a TxBackend that it owns until Commit or
 * Rollback succeeds; from then on Backend() throws, and the destructor has nothing to undo.
 * Store::Open is where callers get a SQLite or PostgreSQL store behind the common interface.
 */
#include "server/db/Store.h"

#include <charconv>
#include <cstdlib>

#include "server/db/postgres/PostgresStore.h"
#include "server/db/sqlite/SqliteStore.h"

namespace server {

// NULL reads as 0, so a caller that must tell them apart asks IsNull first. A real loses its
// fraction (2.9 gives 2), and text must be a whole number to its last character: "12a" and ""
// throw.
std::int64_t Value::Int() const {
    if (auto* i = std::get_if<std::int64_t>(&_v)) return *i;
    if (auto* d = std::get_if<double>(&_v)) return static_cast<std::int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&_v)) {
        std::int64_t out = 0;
        auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), out);
        if (ec != std::errc{} || end != s->data() + s->size()) throw StoreError("not an integer: " + *s);
        return out;
    }
    return 0;
}

// Text is read less strictly than in Int: strtod stops at the first character that does not fit,
// so "1.5x" gives 1.5.
double Value::Real() const {
    if (auto* i = std::get_if<std::int64_t>(&_v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&_v)) return *d;
    if (auto* s = std::get_if<std::string>(&_v)) return std::strtod(s->c_str(), nullptr);
    return 0.0;
}

// Reals come out with six decimals: 1.5 becomes "1.500000".
std::string Value::Text() const {
    if (auto* s = std::get_if<std::string>(&_v)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&_v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&_v)) return std::to_string(*d);
    return {};
}

const Value& Row::At(std::size_t column) const {
    if (column >= _cells.size()) throw StoreError("no column " + std::to_string(column));
    return _cells[column];
}

Tx::~Tx() {
    if (!_backend) return;
    // A destructor may run while another exception unwinds, and one escaping here would end the
    // process.
    try {
        _backend->Rollback();
    } catch (...) {
        // The connection is already unusable; the back end drops it.
    }
}

TxBackend& Tx::Backend() {
    if (!_backend) throw StoreError("transaction already finished");
    return *_backend;
}

std::int64_t Tx::Exec(std::string_view sql, const Params& params) { return Backend().Exec(sql, params); }

std::vector<Row> Tx::Query(std::string_view sql, const Params& params) { return Backend().Query(sql, params); }

// Adds no LIMIT: the statement runs in full and the rows after the first are dropped.
std::optional<Row> Tx::QueryOne(std::string_view sql, const Params& params) {
    auto rows = Query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

// Hands out the value from before the increment: a counter at 7 moves to 8 and returns 7. In this
// default version a rollback also takes the increment back.
std::int64_t TxBackend::NextId(std::string_view kind) {
    auto rows = Query("UPDATE id_counters SET next_id = next_id + 1 WHERE name = ? RETURNING next_id - 1", {kind});
    if (rows.empty()) throw StoreError("no id counter named " + std::string(kind));
    return rows.front().Int(0);
}

std::int64_t Tx::NextId(std::string_view kind) { return Backend().NextId(kind); }

std::optional<Row> Store::ReadOne(std::string_view sql, const Params& params) {
    auto rows = Read(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

void Tx::Commit() {
    Backend().Commit();
    // Reached only if the commit did not throw; otherwise the back end stays and the destructor
    // rolls back.
    _backend.reset();
}

void Tx::Rollback() {
    Backend().Rollback();
    _backend.reset();
}

std::unique_ptr<Store> Store::Open(const std::string& url, int poolSize) {
    // Seven characters are the "sqlite:" prefix, so "sqlite:game.db" opens "game.db"; poolSize has
    // no effect here.
    if (url.starts_with("sqlite:")) return std::make_unique<SqliteStore>(url.substr(7));
    if (url.starts_with("postgresql://") || url.starts_with("postgres://"))
        return std::make_unique<PostgresStore>(url, poolSize);
    throw StoreError("unknown database address (use sqlite:PATH or postgresql://...)");
}

}  // namespace server
