/*
 * Runs SQL on one SQLite connection that threads share and turns SQLite's refusals into
 * DatabaseError. Statements with values end in `visitWhile`, which takes a prepared statement from
 * the cache, binds, steps through the rows and puts it back. A recursive mutex guards the file,
 * the idle statements and the transaction depth. `runTransaction` holds it for its whole run and
 * reads the depth to choose between a new transaction and a savepoint.
 */
#include "data/database/database.h"

#include "data/database/database_failure.h"
#include "data/database/turkish_collation.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <mutex>
#include <unordered_map>

namespace merovia {
namespace {

constexpr size_t cachedStatementLimit = 256;

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

int openFlags(Database::Access access) {
    switch (access) {
    case Database::Access::ReadOnly:
        return SQLITE_OPEN_READONLY;
    case Database::Access::ReadWrite:
        return SQLITE_OPEN_READWRITE;
    case Database::Access::Create:
        break;
    }
    return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, because the UTF-8 buffer dies on return, before
// the statement is stepped. Content of none of the three kinds is bound as NULL.
int bindValue(sqlite3_stmt* statement, int index, const SqlValue::Content& content) {
    if (const auto* number = std::get_if<qint64>(&content))
        return sqlite3_bind_int64(statement, index, *number);
    if (const auto* text = std::get_if<QString>(&content)) {
        const QByteArray bytes = text->toUtf8();
        return sqlite3_bind_text64(statement, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    if (const auto* blob = std::get_if<QByteArray>(&content))
        return sqlite3_bind_blob64(statement, index, blob->constData(), blob->size(), SQLITE_TRANSIENT);
    return sqlite3_bind_null(statement, index);
}

} // namespace

DatabaseError::DatabaseError(const QString& sqliteText, int extendedCode, std::source_location origin)
    : Error(databaseFailureMessage(extendedCode), origin),
      sqliteText_(sqliteText),
      extendedCode_(extendedCode) {}

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY.
bool DatabaseError::isBusy() const {
    return (extendedCode_ & 0xff) == SQLITE_BUSY;
}

bool DatabaseError::isConstraint() const {
    return (extendedCode_ & 0xff) == SQLITE_CONSTRAINT;
}

bool DatabaseError::isDamage() const {
    return (extendedCode_ & 0xff) == SQLITE_CORRUPT || (extendedCode_ & 0xff) == SQLITE_NOTADB;
}

// Compares the whole extended code, since other constraints share the low byte. The column is
// looked up in SQLite's text, such as "UNIQUE constraint failed: students.school_no".
bool DatabaseError::isDuplicate(const QString& column) const {
    const bool isUnique =
        extendedCode_ == SQLITE_CONSTRAINT_UNIQUE || extendedCode_ == SQLITE_CONSTRAINT_PRIMARYKEY;
    return isUnique && sqliteText_.contains(column);
}

// Members are destroyed in reverse order: `idleStatements` must stay below `file`, so that
// statements are finalized before their connection closes.
struct Database::Connection {
    std::recursive_mutex mutex;
    std::unique_ptr<SQLite::Database> file;
    std::unordered_map<std::string, Statement> idleStatements;
    int transactionDepth = 0;

    sqlite3* handle() const {
        if (!file)
            throw StateError("Veritabanı kapalı.");
        return file->getHandle();
    }

    void check(int result) const {
        if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE)
            throw DatabaseError(sqlite3_errmsg(handle()), sqlite3_extended_errcode(handle()));
    }

    /// A running statement is out of the cache, so a query may be repeated while its own rows are read.
    Statement take(const std::string& sql) {
        if (auto idle = idleStatements.extract(sql))
            return std::move(idle.mapped());
        sqlite3_stmt* prepared = nullptr;
        check(sqlite3_prepare_v2(handle(), sql.c_str(), -1, &prepared, nullptr));
        return Statement(prepared);
    }

    // At 256 entries the whole cache is dropped and this statement becomes its only entry. If a
    // nested run of the same SQL was kept first, `emplace` leaves that one in place and this one
    // is finalized.
    void keep(const std::string& sql, Statement statement) {
        check(sqlite3_reset(statement.get()));
        sqlite3_clear_bindings(statement.get());
        if (idleStatements.size() >= cachedStatementLimit)
            idleStatements.clear();
        idleStatements.emplace(sql, std::move(statement));
    }

    /// After a full disk and the like SQLite rolls back by itself. What the caller ran next would be stored
    /// on its own, outside the transaction it believes to be in.
    void requireTransactionAlive() const {
        if (transactionDepth > 0 && sqlite3_get_autocommit(handle()))
            throw DatabaseError("the transaction was rolled back by SQLite", SQLITE_ABORT_ROLLBACK);
    }
};

Database::Database() : connection_(std::make_unique<Connection>()) {}

Database::Database(const QString& path, Access access) : Database() {
    open(path, access);
}

Database::~Database() = default;

void Database::open(const QString& path, Access access) {
    const std::lock_guard lock(connection_->mutex);
    close();
    try {
        // Our own lock already keeps threads apart.
        connection_->file =
            std::make_unique<SQLite::Database>(path.toStdString(), openFlags(access) | SQLITE_OPEN_NOMUTEX);
        registerTurkishCollation(connection_->handle());
    } catch (const SQLite::Exception& error) {
        throw DatabaseError(error.what(), error.getErrorCode());
    }
}

void Database::close() {
    const std::lock_guard lock(connection_->mutex);
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
    connection_->idleStatements.clear();
    connection_->file.reset();
}

// The lock spans the run and the count, so no other thread's write comes between. sqlite3_changes
// counts for the last INSERT, UPDATE or DELETE; other statements leave the earlier number
// standing.
int Database::execute(const std::string& sql, const SqlValues& values) {
    const std::lock_guard lock(connection_->mutex);
    forEach(sql, values, [](const Row&) {});
    return sqlite3_changes(connection_->handle());
}

void Database::executeScript(const std::string& sql) {
    const std::lock_guard lock(connection_->mutex);
    connection_->requireTransactionAlive();
    connection_->check(sqlite3_exec(connection_->handle(), sql.c_str(), nullptr, nullptr, nullptr));
}

// Columns a and b give "INSERT INTO t (a, b) VALUES (?, ?)". Table and column names enter the SQL
// as written; only values are bound.
Id Database::insert(const std::string& table, const SqlColumns& columns, OnConflict onConflict) {
    std::string names;
    std::string marks;
    SqlValues values;
    for (const SqlColumn& column : columns) {
        names.append(values.empty() ? "" : ", ").append(column.name);
        marks.append(values.empty() ? "?" : ", ?");
        values.push_back(column.value);
    }
    const std::string verb = onConflict == OnConflict::Ignore ? "INSERT OR IGNORE INTO " : "INSERT INTO ";

    // Held until the row id is read, so that no other thread's insert replaces it. After an
    // ignored row SQLite would still report an earlier insert's id, hence the 0.
    const std::lock_guard lock(connection_->mutex);
    const bool inserted = execute(verb + table + " (" + names + ") VALUES (" + marks + ")", values) > 0;
    return inserted ? sqlite3_last_insert_rowid(connection_->handle()) : 0;
}

int Database::update(const std::string& table, const SqlColumns& columns, const std::string& where,
                     const SqlValues& values) {
    std::string assignments;
    SqlValues allValues;
    for (const SqlColumn& column : columns) {
        assignments.append(allValues.empty() ? "" : ", ").append(column.name).append(" = ?");
        allValues.push_back(column.value);
    }
    // The marks in SET come before those in `where`, so the values follow in that order: with two
    // columns and "id = ?", the id is bound third.
    allValues.insert(allValues.end(), values.begin(), values.end());
    return execute("UPDATE " + table + " SET " + assignments + " WHERE " + where, allValues);
}

void Database::forEach(const std::string& sql, const SqlValues& values,
                       const std::function<void(const Row&)>& visit) {
    visitWhile(sql, values, [&visit](const Row& row) {
        visit(row);
        return true;
    });
}

std::optional<qint64> Database::integer(const std::string& sql, const SqlValues& values) {
    const auto read = [](const Row& row) { return row.optionalInteger(row.firstColumn()); };
    // The outer optional is empty when there is no row, the inner one when the value is NULL; both
    // become none.
    return queryOne(sql, values, read).value_or(std::nullopt);
}

OptionalText Database::text(const std::string& sql, const SqlValues& values) {
    const auto read = [](const Row& row) { return row.optionalText(row.firstColumn()); };
    return queryOne(sql, values, read).value_or(std::nullopt);
}

bool Database::exists(const std::string& sql, const SqlValues& values) {
    return queryOne(sql, values, [](const Row&) { return true; }).has_value();
}

void Database::visitWhile(const std::string& sql, const SqlValues& values,
                          const std::function<bool(const Row&)>& visit) {
    const std::lock_guard lock(connection_->mutex);
    connection_->requireTransactionAlive();
    Statement statement = connection_->take(sql);
    // SQLite would read an unbound mark as NULL without complaint, so a wrong count is refused
    // here.
    if (sqlite3_bind_parameter_count(statement.get()) != std::ssize(values))
        throw StateError("Sorguya verilen değer sayısı yanlış.");
    for (int index = 0; index < std::ssize(values); ++index)
        connection_->check(bindValue(statement.get(), index + 1, values[index].content()));

    int result = sqlite3_step(statement.get());
    if (result == SQLITE_ROW) {
        // Only now are the column names final: the first step prepares the statement anew after a schema
        // change.
        const Row row(statement.get());
        while (result == SQLITE_ROW && visit(row))
            result = sqlite3_step(statement.get());
    }
    // A visitor that stopped early leaves SQLITE_ROW, which passes. After a failed step or a
    // throwing visitor the statement is finalized by its owner and not cached.
    connection_->check(result);
    connection_->keep(sql, std::move(statement));
}

// `work` may use this object from its own thread, but must not wait for another thread that needs
// it, because the mutex stays locked. `begin` counts only for the outermost call.
void Database::runTransaction(const char* begin, const std::function<void()>& work) {
    const std::lock_guard lock(connection_->mutex);
    const bool isNested = connection_->transactionDepth > 0;
    execute(isNested ? "SAVEPOINT nested" : begin);
    ++connection_->transactionDepth;
    try {
        work();
        execute(isNested ? "RELEASE nested" : "COMMIT");
        // Counted down after the COMMIT, so that a refused one is counted down once, in the
        // handler.
        --connection_->transactionDepth;
    } catch (...) {
        --connection_->transactionDepth;
        // The rollback fails only when SQLite has made it already; the first failure is the one to report.
        const char* rollback = isNested ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK";
        // Run directly, since `execute` could throw and hide the first failure. ROLLBACK TO leaves
        // the savepoint standing, so RELEASE must remove it. Nested savepoints can share a name
        // because SQLite takes the newest.
        sqlite3_exec(connection_->handle(), rollback, nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace merovia
