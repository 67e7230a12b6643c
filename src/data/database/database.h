#pragma once

#include "base/errors.h"
#include "data/database/row.h"
#include "data/database/sql_value.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace merovia {

/// A statement that SQLite refused. Its message is the Turkish sentence of `databaseFailureMessage`; SQLite's
/// own text is its detail, for the error log.
class DatabaseError : public Error {
public:
    DatabaseError(const QString& sqliteText, int extendedCode,
                  std::source_location origin = std::source_location::current());

    QString detail() const override { return "SQLite: " + sqliteText_; }
    int extendedCode() const { return extendedCode_; }

    bool isBusy() const;
    bool isConstraint() const;

    /// Whether the file is damaged or no database at all.
    bool isDamage() const;

    /// Whether a unique rule was broken; with `column` ("students.school_no"), a rule on that column.
    bool isDuplicate(const QString& column = {}) const;

private:
    QString sqliteText_;
    int extendedCode_;
};

/// One SQLite connection that any thread may use. It is locked for one statement or one transaction, so
/// whatever a thread runs inside `transaction` is part of that transaction and of no other thread's.
class Database {
public:
    enum class Access { ReadOnly, ReadWrite, Create };

    /// What an insert does when it meets a unique rule.
    enum class OnConflict { Abort, Ignore };

    Database();
    Database(const QString& path, Access access);
    ~Database();

    void open(const QString& path, Access access);
    void close();

    /// Runs one statement and answers how many rows it changed.
    int execute(const std::string& sql, const SqlValues& values = {});

    /// Runs several statements that take no values.
    void executeScript(const std::string& sql);

    /// Answers the new row's id, or 0 when the row was ignored.
    Id insert(const std::string& table, const SqlColumns& columns, OnConflict onConflict = OnConflict::Abort);

    /// Answers how many rows matched `where`, whose question marks take `values`.
    int update(const std::string& table, const SqlColumns& columns, const std::string& where,
               const SqlValues& values);

    void forEach(const std::string& sql, const SqlValues& values,
                 const std::function<void(const Row&)>& visit);

    /// Every row, each made into a record by `read`, which is usually the record's `fromRow`.
    template <typename Read>
    auto query(const std::string& sql, const SqlValues& values, Read read) {
        std::vector<std::invoke_result_t<Read, const Row&>> records;
        forEach(sql, values, [&](const Row& row) { records.push_back(std::invoke(read, row)); });
        return records;
    }

    /// The first row as a record, or none.
    template <typename Read>
    auto queryOne(const std::string& sql, const SqlValues& values, Read read) {
        std::optional<std::invoke_result_t<Read, const Row&>> record;
        visitWhile(sql, values, [&](const Row& row) {
            record.emplace(std::invoke(read, row));
            return false;
        });
        return record;
    }

    /// The first value of the first row; none when there is no row or the value is NULL.
    std::optional<qint64> integer(const std::string& sql, const SqlValues& values = {});
    OptionalText text(const std::string& sql, const SqlValues& values = {});

    /// Whether the query has a row.
    bool exists(const std::string& sql, const SqlValues& values = {});

    /// Runs `work` all or nothing and answers what it answers. It takes the write lock at once, because other
    /// processes share the file. Inside another transaction it becomes a savepoint of that one.
    template <typename Work>
    auto transaction(Work work) {
        return within("BEGIN IMMEDIATE", work);
    }

    /// Runs reads that must all see the same state, without keeping other processes from writing.
    template <typename Work>
    auto readTransaction(Work work) {
        return within("BEGIN DEFERRED", work);
    }

private:
    struct Connection;

    template <typename Work>
    auto within(const char* begin, Work& work) {
        if constexpr (std::is_void_v<decltype(work())>) {
            runTransaction(begin, std::ref(work));
        } else {
            std::optional<decltype(work())> result;
            runTransaction(begin, [&] { result.emplace(work()); });
            return std::move(*result);
        }
    }

    void runTransaction(const char* begin, const std::function<void()>& work);
    void visitWhile(const std::string& sql, const SqlValues& values,
                    const std::function<bool(const Row&)>& visit);

    std::unique_ptr<Connection> connection_;
};

} // namespace merovia
