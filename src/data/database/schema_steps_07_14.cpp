/*
 * Extends the core tables with PINs, card orders, notifications, sign-in protection, audit hashes
 * and teacher login codes, and converts the rows already there. The steps mostly work in the same
 * order: add columns, create tables and indexes, then seed settings or backfill data. That order
 * is needed because an index or UPDATE may name a column added just before it. Backfills select
 * only rows that still lack the new data, so existing values stay. Later steps build on earlier
 * ones, as step 8 does when it opens a history for the card orders of step 7.
 */
#include "base/clock.h"
#include "data/database/schema_steps.h"
#include "data/database/teacher_login_codes.h"

namespace merovia::schema {

// Pupil PINs, alerts, card orders and the notification outbox.
void createVersion7Tables(Database& database) {
    addColumnIfMissing(database, "students", "guardian_name", "TEXT");
    addColumnIfMissing(database, "students", "guardian_phone", "TEXT");
    // SQLite adds a NOT NULL column only with a non-null default. Pupils already stored read as
    // 'NONE' from then on.
    addColumnIfMissing(database, "students", "special_status_color", "TEXT NOT NULL DEFAULT 'NONE'");
    addColumnIfMissing(database, "students", "special_status_note", "TEXT");
    // With student_id as the primary key a pupil has at most one PIN, and the unique
    // pin_lookup_hash keeps two pupils from sharing the same lookup value. Attempts outlive a
    // deleted pupil with student_id set to NULL, whereas a card order blocks the deletion.
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS student_pin_credentials (
            student_id INTEGER PRIMARY KEY REFERENCES students (id) ON DELETE CASCADE,
            pin_lookup_hash TEXT NOT NULL UNIQUE,
            pin_verify_hash TEXT NOT NULL,
            pin_salt TEXT NOT NULL,
            pin_iterations INTEGER NOT NULL DEFAULT 120000,
            updated_at TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS pin_attempts (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            student_id INTEGER REFERENCES students (id) ON DELETE SET NULL,
            success INTEGER NOT NULL,
            source_device TEXT NOT NULL DEFAULT 'WINDOWS_ANA',
            details TEXT,
            created_at TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS admin_alerts (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            alert_type TEXT NOT NULL,
            title TEXT NOT NULL,
            details TEXT,
            is_resolved INTEGER NOT NULL DEFAULT 0,
            created_at TEXT NOT NULL,
            resolved_at TEXT);
        CREATE TABLE IF NOT EXISTS card_orders (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            order_no TEXT NOT NULL UNIQUE,
            student_id INTEGER NOT NULL REFERENCES students (id) ON DELETE RESTRICT,
            status TEXT NOT NULL DEFAULT 'TALEP_OLUSTU',
            payment_status TEXT NOT NULL DEFAULT 'BEKLIYOR',
            sale_price_cents INTEGER NOT NULL DEFAULT 0,
            payment_method TEXT,
            card_serial_no TEXT,
            card_uid TEXT,
            shipping_company TEXT,
            tracking_no TEXT,
            note TEXT,
            requested_at TEXT NOT NULL,
            paid_at TEXT,
            printed_at TEXT,
            shipped_at TEXT,
            delivered_at TEXT,
            activated_at TEXT,
            updated_at TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS notification_outbox (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            event_type TEXT NOT NULL,
            entity_type TEXT NOT NULL,
            entity_id INTEGER,
            channel TEXT NOT NULL DEFAULT 'EMAIL_WHATSAPP',
            payload_json TEXT NOT NULL,
            status TEXT NOT NULL DEFAULT 'BEKLIYOR',
            attempts INTEGER NOT NULL DEFAULT 0,
            last_error TEXT,
            created_at TEXT NOT NULL,
            sent_at TEXT);
        CREATE INDEX IF NOT EXISTS index_pin_attempts_created_at ON pin_attempts (created_at, success);
        CREATE INDEX IF NOT EXISTS index_admin_alerts_open ON admin_alerts (is_resolved, created_at);
        CREATE INDEX IF NOT EXISTS index_card_orders_student_status
            ON card_orders (student_id, status, requested_at);
        CREATE INDEX IF NOT EXISTS index_card_orders_status ON card_orders (status, payment_status, requested_at);
        CREATE INDEX IF NOT EXISTS index_notification_outbox_status ON notification_outbox (status, created_at);
    )");
    // Opens a card order for each active pupil with neither an active card nor an unfinished
    // order. Pupil 42 with only a deactivated card gets order KRT-MIG-42; the id in the number
    // keeps the generated numbers apart. An order in TESLIM_EDILDI or IPTAL counts as finished and
    // does not prevent a new one. ?1 is bound once and fills both requested_at and updated_at, so
    // the two times are identical.
    database.execute(R"(
        INSERT INTO card_orders (order_no, student_id, status, payment_status, sale_price_cents, requested_at,
                                 updated_at, note)
        SELECT 'KRT-MIG-' || s.id, s.id, 'TALEP_OLUSTU', 'BEKLIYOR', 0, ?1, ?1, ?2
        FROM students s
        WHERE s.is_active = 1
          AND NOT EXISTS (SELECT 1 FROM cards WHERE student_id = s.id AND is_active = 1)
          AND NOT EXISTS (SELECT 1 FROM card_orders
                          WHERE student_id = s.id AND status NOT IN ('TESLIM_EDILDI', 'IPTAL')))",
                     {Clock::now(), "V0.6.2 gecisinde karti olmayan mevcut ogrenci icin olusturuldu."});
}

// Kinds and history of card orders; notification recipients.
void createVersion8Tables(Database& database) {
    // The default also reaches orders that exist already, so those opened by step 7 become
    // 'YENI_KAYIT'. The index on order_type below depends on this column.
    addColumnIfMissing(database, "card_orders", "order_type", "TEXT NOT NULL DEFAULT 'YENI_KAYIT'");
    for (const char* column : {"recipient", "subject", "updated_at", "next_attempt_at"})
        addColumnIfMissing(database, "notification_outbox", column, "TEXT");
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS card_order_events (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            order_id INTEGER NOT NULL REFERENCES card_orders (id) ON DELETE CASCADE,
            event_type TEXT NOT NULL,
            from_status TEXT,
            to_status TEXT,
            details TEXT,
            created_at TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS index_card_order_events_order ON card_order_events (order_id, created_at);
        CREATE INDEX IF NOT EXISTS index_card_orders_type_status ON card_orders (order_type, status, requested_at);
    )");
    // Both channels start switched off, so each has to be enabled in the settings.
    seedSettings(database, {
                               {"notification_email_enabled", "false"},
                               {"notification_email_recipient", ""},
                               {"notification_whatsapp_enabled", "false"},
                               {"notification_whatsapp_recipient", ""},
                           });
    // Rows older than the new column have NULL here and take their creation time as the last
    // change.
    database.execute("UPDATE notification_outbox SET updated_at = created_at WHERE updated_at IS NULL");
    // Gives every order without events a first one, so that its history has a starting point.
    // from_status is NULL because the earlier state is unknown; an order now in TALEP_OLUSTU gets
    // the event NULL to TALEP_OLUSTU. The placeholders are filled in order, the text first and
    // then the time.
    database.execute(R"(
        INSERT INTO card_order_events (order_id, event_type, from_status, to_status, details, created_at)
        SELECT o.id, 'GECIS_KAYDI', NULL, o.status, ?, ?
        FROM card_orders o
        WHERE NOT EXISTS (SELECT 1 FROM card_order_events WHERE order_id = o.id))",
                     {"V0.6.2-B gecisinde mevcut siparis gecmisi baslatildi.", Clock::now()});
}

// Sign-in lockout, the recovery key and the session limit.
void createVersion9Tables(Database& database) {
    addColumnIfMissing(database, "app_users", "failed_login_count", "INTEGER NOT NULL DEFAULT 0");
    addColumnIfMissing(database, "app_users", "locked_until", "TEXT");
    addColumnIfMissing(database, "app_users", "password_changed_at", "TEXT");
    // The CHECK together with the primary key limits the table to a single row with id 1. The
    // recovery columns may be NULL, so that row can exist before there is a recovery key.
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS app_security_settings (
            id INTEGER PRIMARY KEY CHECK (id = 1),
            recovery_key_hash TEXT,
            recovery_key_salt TEXT,
            recovery_key_iterations INTEGER,
            recovery_key_created_at TEXT,
            session_timeout_minutes INTEGER NOT NULL DEFAULT 15,
            updated_at TEXT NOT NULL);
    )");
    // Creates the single row at once, so later code can update it. If it is already there, Ignore
    // keeps its recovery key and timeout.
    database.insert("app_security_settings",
                    {{"id", 1}, {"session_timeout_minutes", 15}, {"updated_at", Clock::now()}},
                    Database::OnConflict::Ignore);
    // The real time of the last password change was never recorded, so the last change of the
    // account stands in for it.
    database.executeScript(R"(
        UPDATE app_users SET password_changed_at = COALESCE(updated_at, created_at)
        WHERE password_changed_at IS NULL;
        CREATE INDEX IF NOT EXISTS index_app_users_locked_until ON app_users (is_active, locked_until);
    )");
}

// Password resets signed by support.
void createVersion10Tables(Database& database) {
    addColumnIfMissing(database, "app_users", "must_change_password", "INTEGER NOT NULL DEFAULT 0");
    // username_snapshot keeps the name as it was at the time of the request, even if the account
    // is renamed later. Deleting the account removes its requests.
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS password_reset_requests (
            request_id TEXT PRIMARY KEY,
            user_id INTEGER NOT NULL REFERENCES app_users (id) ON DELETE CASCADE,
            username_snapshot TEXT NOT NULL,
            nonce TEXT NOT NULL,
            request_code TEXT NOT NULL,
            status TEXT NOT NULL DEFAULT 'BEKLIYOR',
            attempts INTEGER NOT NULL DEFAULT 0,
            created_at TEXT NOT NULL,
            expires_at TEXT NOT NULL,
            used_at TEXT);
        CREATE INDEX IF NOT EXISTS index_password_reset_pending
            ON password_reset_requests (status, expires_at, user_id);
    )");
    // Matches rows only if the table existed before this step. The times are compared as text,
    // which works only while both are written in the same sortable format. A request expiring
    // exactly now is still pending.
    database.update("password_reset_requests", {{"status", "SURESI_DOLDU"}},
                    "status = 'BEKLIYOR' AND expires_at < ?", {Clock::now()});
}

// The audit trail becomes a hash chain.
void createVersion11Tables(Database& database) {
    for (const char* column : {"actor_username", "previous_hash", "entry_hash"})
        addColumnIfMissing(database, "audit_logs", column, "TEXT");
    // Entries written before this step get 0 and keep NULL hashes, which sets them apart from
    // entries with a higher integrity_version. The index below returns the entries of one version
    // in id order.
    addColumnIfMissing(database, "audit_logs", "integrity_version", "INTEGER NOT NULL DEFAULT 0");
    database.executeScript(R"(
        CREATE INDEX IF NOT EXISTS index_audit_logs_integrity ON audit_logs (integrity_version, id);
    )");
    seedSettings(database, {
                               {"photo_delete_on_student_deactivate", "false"},
                               {"security_csv_formula_protection", "true"},
                               {"security_repository_authorization", "true"},
                               {"security_audit_chain_enabled", "true"},
                           });
}

// This version changed nothing in the database.
void createVersion12Tables(Database&) {}

// Teachers sign in with a PIN.
void createVersion13Tables(Database& database) {
    // The columns apply to all staff rows, whatever their staff_type. Without a PIN the hash, salt
    // and iteration count stay NULL, while the failure counter starts at 0 and can be incremented
    // directly.
    addColumnIfMissing(database, "staff_members", "remote_pin_hash", "TEXT");
    addColumnIfMissing(database, "staff_members", "remote_pin_salt", "TEXT");
    addColumnIfMissing(database, "staff_members", "remote_pin_iterations", "INTEGER");
    addColumnIfMissing(database, "staff_members", "remote_failed_login_count", "INTEGER NOT NULL DEFAULT 0");
    addColumnIfMissing(database, "staff_members", "remote_locked_until", "TEXT");
}

// Every teacher gets a login code.
void createVersion14Tables(Database& database) {
    addColumnIfMissing(database, "staff_members", "remote_login_code", "TEXT");
    // COALESCE is needed because NULL NOT GLOB yields NULL, and a teacher without a code would be
    // skipped. Only exactly four digits pass: "0427" is kept, "427" and "04a7" are replaced.
    const auto teachersWithoutCode = database.query(R"(
        SELECT id FROM staff_members
        WHERE staff_type = 'OGRETMEN' AND COALESCE(remote_login_code, '') NOT GLOB '[0-9][0-9][0-9][0-9]'
        ORDER BY id)",
                                                    {}, [](const Row& row) { return row.integer("id"); });
    // One object serves the whole loop, so consecutive codes come from the same source, handed out
    // in order of teacher id.
    TeacherLoginCodes codes(database);
    for (const Id id : teachersWithoutCode)
        database.update("staff_members", {{"remote_login_code", codes.takeNext()}}, "id = ?", {id});
    // Created last, once the codes are assigned, because SQLite refuses a unique index over
    // duplicates. Staff without a code stay outside the index, so any number of them may have
    // NULL.
    database.executeScript(R"(
        CREATE UNIQUE INDEX IF NOT EXISTS index_staff_remote_login_code
            ON staff_members (remote_login_code) WHERE remote_login_code IS NOT NULL;
    )");
}

} // namespace merovia::schema
