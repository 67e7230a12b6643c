/*
 * Adds the later areas of the application: messages to teachers, hand-overs of pupils, attendance,
 * synchronisation, procurement, and proofs of payment. Most of it is new tables that refer back to
 * pupils, staff, calls and accounts of earlier steps, so those must already exist when rows are
 * written. Many rules sit in the schema itself, as unique keys, CHECK constraints and a partial
 * index, and a write that breaks one fails in SQLite. References to the acting account are mostly
 * SET NULL, so a record survives the account that made it. Step 20 alters a table of step 19 and
 * cannot run before it.
 */
#include "data/database/schema_steps.h"

namespace merovia::schema {

// Teacher messages, guardians and hand-overs, families, instalments.
void createVersion15Tables(Database& database) {
    // The composite key gives each teacher one row per message, so delivery, reading and reminders
    // are tracked per person. A hand-over copies the recipient's name and phone: if the guardian
    // is deleted, guardian_id becomes NULL but the record still says who collected the pupil. A
    // recorded hand-over also blocks deleting the pupil, although guardians alone would cascade.
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS teacher_messages (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            subject TEXT NOT NULL,
            body TEXT NOT NULL,
            priority TEXT NOT NULL DEFAULT 'NORMAL',
            sender_user_id INTEGER REFERENCES app_users (id) ON DELETE SET NULL,
            status TEXT NOT NULL DEFAULT 'AKTIF',
            created_at TEXT NOT NULL,
            withdrawn_at TEXT);
        CREATE TABLE IF NOT EXISTS teacher_message_recipients (
            message_id INTEGER NOT NULL REFERENCES teacher_messages (id) ON DELETE CASCADE,
            teacher_id INTEGER NOT NULL REFERENCES staff_members (id) ON DELETE CASCADE,
            delivered_at TEXT,
            read_at TEXT,
            reminder_count INTEGER NOT NULL DEFAULT 0,
            last_reminded_at TEXT,
            PRIMARY KEY (message_id, teacher_id));
        CREATE TABLE IF NOT EXISTS student_guardians (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            student_id INTEGER NOT NULL REFERENCES students (id) ON DELETE CASCADE,
            full_name TEXT NOT NULL,
            phone TEXT,
            relationship TEXT,
            is_authorized INTEGER NOT NULL DEFAULT 1,
            note TEXT,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS student_deliveries (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            student_id INTEGER NOT NULL REFERENCES students (id) ON DELETE RESTRICT,
            guardian_id INTEGER REFERENCES student_guardians (id) ON DELETE SET NULL,
            call_id INTEGER REFERENCES calls (id) ON DELETE SET NULL,
            delivered_by_user_id INTEGER REFERENCES app_users (id) ON DELETE SET NULL,
            recipient_name_snapshot TEXT NOT NULL,
            recipient_phone_snapshot TEXT,
            verification_method TEXT NOT NULL DEFAULT 'YONETIM_ONAYI',
            note TEXT,
            delivered_at TEXT NOT NULL);
    )");
    // Siblings are linked by sharing the same text, with no table of families behind it. NULL
    // means no group, so NULLs must not be treated as one family.
    addColumnIfMissing(database, "students", "sibling_group", "TEXT");
    addColumnIfMissing(database, "finance_accounts", "payment_plan_json", "TEXT");
    // Both deductions are whole cents and start at 0, which leaves the sums of existing accounts
    // unchanged. NOT NULL spares calculations a NULL, which would turn a whole SQL sum expression
    // into NULL.
    addColumnIfMissing(database, "finance_accounts", "sibling_discount_cents", "INTEGER NOT NULL DEFAULT 0");
    addColumnIfMissing(database, "finance_accounts", "scholarship_cents", "INTEGER NOT NULL DEFAULT 0");
    // Kept apart from the first script because index_students_sibling_group needs the column added
    // in between.
    database.executeScript(R"(
        CREATE INDEX IF NOT EXISTS index_teacher_messages_status ON teacher_messages (status, created_at);
        CREATE INDEX IF NOT EXISTS index_message_recipients_teacher
            ON teacher_message_recipients (teacher_id, read_at);
        CREATE INDEX IF NOT EXISTS index_student_deliveries_date ON student_deliveries (delivered_at, student_id);
        CREATE INDEX IF NOT EXISTS index_students_sibling_group ON students (sibling_group);
    )");
    // The two message delays are minutes stored as text, 5 for the reminder and 15 for the
    // warning. A school that has already set its name or voice keeps its own value.
    seedSettings(database, {
                               {"school_name", "Merovia"},
                               {"school_logo_path", ""},
                               {"teacher_message_reminder_minutes", "5"},
                               {"teacher_message_admin_warning_minutes", "15"},
                               {"preferred_turkish_voice", "Microsoft Tolga Desktop"},
                           });
}

// Daily attendance.
void createVersion16Tables(Database& database) {
    // One row per pupil and date: a correction has to update the row, since a second insert for
    // the same day is refused. This relies on dates being written in one format, because the
    // comparison is on text. 'GELDI' applies only when a row is inserted without a status; a pupil
    // with no row for a day has simply not been recorded.
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS student_attendance (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            student_id INTEGER NOT NULL REFERENCES students (id) ON DELETE CASCADE,
            attendance_date TEXT NOT NULL,
            status TEXT NOT NULL DEFAULT 'GELDI',
            note TEXT,
            recorded_by_user_id INTEGER REFERENCES app_users (id) ON DELETE SET NULL,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL,
            UNIQUE (student_id, attendance_date));
        CREATE INDEX IF NOT EXISTS index_student_attendance_date_status
            ON student_attendance (attendance_date, status, student_id);
    )");
}

// Contact details of accounts.
void createVersion17Tables(Database& database) {
    addColumnIfMissing(database, "app_users", "email", "TEXT");
    addColumnIfMissing(database, "app_users", "phone", "TEXT");
    // The email column itself compares case-sensitively, so a query has to say COLLATE NOCASE to
    // ignore case and to use this index. Neither index is unique, so two accounts may share an
    // address or a phone number.
    database.executeScript(R"(
        CREATE INDEX IF NOT EXISTS index_app_users_email ON app_users (email COLLATE NOCASE);
        CREATE INDEX IF NOT EXISTS index_app_users_phone ON app_users (phone);
    )");
}

// Offline synchronisation.
void createVersion18Tables(Database& database) {
    // event_id is text supplied by the writer, not a generated number, so an event can keep the
    // same id on every device. As the primary key of processed_sync_events it lets an event be
    // recorded once; a plain second insert of that id fails, which is how a repeated delivery can
    // be noticed.
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS offline_sync_outbox (
            event_id TEXT PRIMARY KEY,
            event_type TEXT NOT NULL,
            entity_key TEXT NOT NULL,
            status TEXT NOT NULL DEFAULT 'BEKLIYOR',
            attempts INTEGER NOT NULL DEFAULT 0,
            last_error TEXT,
            created_at TEXT NOT NULL,
            synced_at TEXT);
        CREATE INDEX IF NOT EXISTS index_offline_sync_outbox_status ON offline_sync_outbox (status, created_at);
        CREATE TABLE IF NOT EXISTS processed_sync_events (
            event_id TEXT PRIMARY KEY,
            source_device TEXT,
            processed_at TEXT NOT NULL);
    )");
}

// Procurement. Nothing reads or writes these tables, but every database of version 19 and later has them.
void createVersion19Tables(Database& database) {
    // Deletion has to go from the bottom up: prices first, then items, then the case, because each
    // reference is RESTRICT. Quantities may be fractions such as 2.5, but not 0. VAT is in basis
    // points, so 20 percent is 2000 and 0 is allowed, while a unit price must be at least 1 cent.
    // A supplier can give one price of each kind per item, so a 'YAKLASIK' and a 'TEKLIF' can
    // stand side by side, but a second 'TEKLIF' is refused.
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS procurement_cases (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            title TEXT NOT NULL,
            legal_basis TEXT NOT NULL DEFAULT '4734/22-d',
            funding_source TEXT NOT NULL DEFAULT 'KAMU_ODENEGI',
            reference_no TEXT,
            budget_code TEXT,
            budget_cents INTEGER NOT NULL DEFAULT 0,
            limit_cents INTEGER NOT NULL DEFAULT 0,
            limit_source TEXT NOT NULL DEFAULT '',
            approval_date TEXT,
            approver_name TEXT,
            assigned_person TEXT,
            status TEXT NOT NULL DEFAULT 'TASLAK',
            selected_supplier TEXT,
            selected_total_cents INTEGER,
            selection_reason TEXT,
            delivery_date TEXT,
            delivery_note TEXT,
            created_by INTEGER REFERENCES app_users (id) ON DELETE SET NULL,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS procurement_items (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            case_id INTEGER NOT NULL REFERENCES procurement_cases (id) ON DELETE RESTRICT,
            name TEXT NOT NULL,
            specification TEXT NOT NULL DEFAULT '',
            quantity REAL NOT NULL CHECK (quantity > 0),
            unit TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS procurement_prices (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            case_id INTEGER NOT NULL REFERENCES procurement_cases (id) ON DELETE RESTRICT,
            item_id INTEGER NOT NULL REFERENCES procurement_items (id) ON DELETE RESTRICT,
            supplier TEXT NOT NULL,
            supplier_tax_id TEXT,
            kind TEXT NOT NULL CHECK (kind IN ('YAKLASIK', 'TEKLIF')),
            unit_price_cents INTEGER NOT NULL CHECK (unit_price_cents > 0),
            vat_rate_basis_points INTEGER NOT NULL CHECK (vat_rate_basis_points >= 0),
            quote_date TEXT NOT NULL,
            source_note TEXT NOT NULL DEFAULT '',
            UNIQUE (case_id, item_id, supplier, kind));
        CREATE INDEX IF NOT EXISTS index_procurement_items_case ON procurement_items (case_id);
        CREATE INDEX IF NOT EXISTS index_procurement_prices_case ON procurement_prices (case_id, kind, supplier);
    )");
}

// The paperwork of a procurement.
void createVersion20Tables(Database& database) {
    // case_id is both primary key and reference, so a case has at most one row of details, and
    // that row goes with the case instead of blocking its deletion. Every other column has a
    // default, so a row can be inserted with case_id alone and completed later. Dates and day
    // counts are free text here. The two ALTER statements do not check for existing columns as
    // addColumnIfMissing does, so the step needs a procurement_prices table without them.
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS procurement_details (
            case_id INTEGER PRIMARY KEY REFERENCES procurement_cases (id) ON DELETE CASCADE,
            school_name TEXT NOT NULL DEFAULT '',
            upper_authority TEXT NOT NULL DEFAULT '',
            district_office TEXT NOT NULL DEFAULT '',
            school_address TEXT NOT NULL DEFAULT '',
            institution_code TEXT NOT NULL DEFAULT '',
            procurement_no TEXT NOT NULL DEFAULT '',
            work_nature TEXT NOT NULL DEFAULT '',
            approximation_members TEXT NOT NULL DEFAULT '',
            research_members TEXT NOT NULL DEFAULT '',
            purchase_members TEXT NOT NULL DEFAULT '',
            acceptance_members TEXT NOT NULL DEFAULT '',
            spending_officer TEXT NOT NULL DEFAULT '',
            investment_project_no TEXT NOT NULL DEFAULT '',
            advance_terms TEXT NOT NULL DEFAULT '',
            contract_terms TEXT NOT NULL DEFAULT '',
            specification_terms TEXT NOT NULL DEFAULT '',
            qualification_terms TEXT NOT NULL DEFAULT '',
            price_difference_terms TEXT NOT NULL DEFAULT '',
            notice_terms TEXT NOT NULL DEFAULT '',
            delivery_days TEXT NOT NULL DEFAULT '',
            delivery_batches TEXT NOT NULL DEFAULT '',
            shipping_terms TEXT NOT NULL DEFAULT '',
            standards TEXT NOT NULL DEFAULT '',
            special_terms TEXT NOT NULL DEFAULT '',
            technical_terms TEXT NOT NULL DEFAULT '',
            acceptance_decision_no TEXT NOT NULL DEFAULT '',
            invoice_no TEXT NOT NULL DEFAULT '',
            invoice_date TEXT NOT NULL DEFAULT '',
            payment_order_no TEXT NOT NULL DEFAULT '',
            accounting_unit TEXT NOT NULL DEFAULT '',
            payment_document_list TEXT NOT NULL DEFAULT '',
            payment_delivery_date TEXT NOT NULL DEFAULT '',
            payment_sender TEXT NOT NULL DEFAULT '',
            payment_receiver TEXT NOT NULL DEFAULT '');
        ALTER TABLE procurement_prices ADD COLUMN supplier_address TEXT NOT NULL DEFAULT '';
        ALTER TABLE procurement_prices ADD COLUMN supplier_phone TEXT NOT NULL DEFAULT '';
    )");
}

// A school has at most one founder.
void createVersion21Tables(Database& database) {
    // The index holds only rows whose role is 'KURUCU'. They all have the same key, so a second
    // one collides, whether it is inserted or an account's role is changed to it. Other roles are
    // not limited. is_active plays no part, so a deactivated founder still takes the place. A
    // database that already has two such accounts cannot get the index, and the step fails.
    database.executeScript(R"(
        CREATE UNIQUE INDEX IF NOT EXISTS app_users_single_founder ON app_users (role) WHERE role = 'KURUCU';
    )");
}

// Bank transfer proofs and the parents' association ledger.
void createVersion22Tables(Database& database) {
    // The file itself is stored in document. A bank reference can be used once per school year,
    // and a rejected proof still occupies it; the same reference in another year is accepted.
    // payment_id is optional and returns to NULL if the payment is deleted, so the proof remains.
    // The CHECK on status compares exactly: 'approved' passes, 'Approved' does not. Ledger amounts
    // are never negative, so the direction comes from entry_type: a cash_donation of 50000 and an
    // expense of 20000 are both stored as positive cents, and a balance has to subtract the
    // second.
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS finance_payment_proofs (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            student_id INTEGER NOT NULL REFERENCES students (id) ON DELETE CASCADE,
            school_year TEXT NOT NULL,
            file_name TEXT NOT NULL,
            document BLOB NOT NULL,
            amount_cents INTEGER NOT NULL CHECK (amount_cents > 0),
            payment_date TEXT NOT NULL,
            bank_reference TEXT NOT NULL,
            payment_id INTEGER REFERENCES finance_payments (id) ON DELETE SET NULL,
            status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'approved', 'rejected')),
            created_at TEXT NOT NULL,
            reviewed_at TEXT,
            UNIQUE (school_year, bank_reference));
        CREATE INDEX IF NOT EXISTS index_finance_proofs_year_status
            ON finance_payment_proofs (school_year, status, created_at);
        CREATE TABLE IF NOT EXISTS finance_association_entries (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            school_year TEXT NOT NULL,
            entry_type TEXT NOT NULL CHECK (entry_type IN ('cash_donation', 'in_kind_donation', 'expense')),
            entry_date TEXT NOT NULL,
            amount_cents INTEGER NOT NULL CHECK (amount_cents >= 0),
            description TEXT NOT NULL,
            created_at TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS index_finance_association_year
            ON finance_association_entries (school_year, entry_date, id);
    )");
}

} // namespace merovia::schema
