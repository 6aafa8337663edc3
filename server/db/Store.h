#pragma once
// Transactions over SQLite or PostgreSQL with one SQL dialect: `?` placeholders and statements
// both engines accept, so every command and migration runs unchanged on either back end.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace server {

// A statement parameter or a result cell.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    template <std::integral T>
    Value(T v) : _v(static_cast<std::int64_t>(v)) {}
    Value(double v) : _v(v) {}
    Value(std::string v) : _v(std::move(v)) {}
    Value(std::string_view v) : _v(std::string(v)) {}
    Value(const char* v) : _v(std::string(v)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(_v); }
    std::int64_t Int() const;
    double Real() const;
    std::string Text() const;
    const std::variant<std::monostate, std::int64_t, double, std::string>& Raw() const { return _v; }

private:
    std::variant<std::monostate, std::int64_t, double, std::string> _v;
};

using Params = std::vector<Value>;

class Row {
public:
    explicit Row(std::vector<Value> cells) : _cells(std::move(cells)) {}
    std::int64_t Int(std::size_t column) const { return At(column).Int(); }
    double Real(std::size_t column) const { return At(column).Real(); }
    std::string Text(std::size_t column) const { return At(column).Text(); }
    bool IsNull(std::size_t column) const { return At(column).IsNull(); }

private:
    const Value& At(std::size_t column) const;
    std::vector<Value> _cells;
};

// Two transactions collided (serialization failure, busy database): the whole unit of work
// may be run again from the start.
class TxConflict : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Any other database failure.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The connection to the database broke before the unit of work could have committed (nothing
// of it is on record): it may be run again, once, on a fresh connection.
class ConnectionLost : public StoreError {
public:
    using StoreError::StoreError;
};

// What a back end implements for one open transaction.
class TxBackend {
public:
    virtual ~TxBackend() = default;
    virtual std::int64_t Exec(std::string_view sql, const Params& params) = 0;
    virtual std::vector<Row> Query(std::string_view sql, const Params& params) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // A new id of a kind ("player", "match", …), from its counter row in this transaction.
    virtual std::int64_t NextId(std::string_view kind);
};

// One transaction; rolls back when destroyed without Commit().
class Tx {
public:
    explicit Tx(std::unique_ptr<TxBackend> backend) : _backend(std::move(backend)) {}
    Tx(Tx&&) = default;
    Tx& operator=(Tx&&) = delete;
    ~Tx();

    std::int64_t Exec(std::string_view sql, const Params& params = {});
    std::vector<Row> Query(std::string_view sql, const Params& params = {});
    std::optional<Row> QueryOne(std::string_view sql, const Params& params = {});
    std::int64_t NextId(std::string_view kind);
    void Commit();
    void Rollback();

private:
    TxBackend& Backend();
    std::unique_ptr<TxBackend> _backend;
};

class Store {
public:
    virtual ~Store() = default;
    // "sqlite:PATH" or "postgresql://..." (also "postgres://...").
    static std::unique_ptr<Store> Open(const std::string& url, int poolSize);

    // Runs `work(tx)` in a transaction that may write, and returns what it returns. The work
    // commits by calling tx.Commit(); returning without it (a refusal) or throwing rolls back.
    // Write returns only once the commit is on record, so that a crash of the process cannot
    // undo it, and throws TxConflict when the whole unit of work may be run again. Writers are
    // serialised (SQLite) or checked for conflicts.
    template <class Work>
    auto Write(Work&& work) {
        return Run(Isolation::Serializable, work);
    }
    // Like Write, but two transactions conflict only when both write one row: reads of rows it
    // does not write (other players' scores for the ranking) are never checked. For a unit of
    // work whose every decision rests on rows it writes itself, so exactly-once still holds.
    template <class Work>
    auto WriteSnapshot(Work&& work) {
        return Run(Isolation::Snapshot, work);
    }

    virtual Tx BeginRead() = 0;  // reads only
    // One read statement on its own, without the round trips of a transaction around it; a
    // single statement still reads one consistent state.
    virtual std::vector<Row> Read(std::string_view sql, const Params& params) = 0;
    std::optional<Row> ReadOne(std::string_view sql, const Params& params);
    // Held inside the migration transaction so two servers starting together migrate in turn.
    virtual void LockForMigration(Tx& tx) = 0;
    virtual std::string Engine() const = 0;

protected:
    enum class Isolation { Serializable, Snapshot };
    virtual void RunWrite(Isolation isolation, const std::function<void(Tx&)>& work) = 0;

private:
    template <class Work>
    auto Run(Isolation isolation, Work& work) {
        using Result = std::invoke_result_t<Work&, Tx&>;
        if constexpr (std::is_void_v<Result>) {
            RunWrite(isolation, [&](Tx& tx) { work(tx); });
        } else {
            std::optional<Result> result;
            RunWrite(isolation, [&](Tx& tx) { result.emplace(work(tx)); });
            return std::move(*result);
        }
    }
};

}  // namespace server
