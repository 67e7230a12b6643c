#include "data/database/schema_steps.h"

namespace merovia::schema {

// A payment from remote management carries the key of its request, so that a request sent again after a
// lost answer stores nothing more.
void createVersion23Tables(Database& database) {
    database.executeScript(R"(
        ALTER TABLE finance_payments ADD COLUMN idempotency_key TEXT;
        CREATE UNIQUE INDEX IF NOT EXISTS finance_payments_idempotency_key
            ON finance_payments (idempotency_key) WHERE idempotency_key IS NOT NULL;
    )");
}

} // namespace merovia::schema
