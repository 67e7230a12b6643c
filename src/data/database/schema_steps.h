#pragma once

#include "data/database/database.h"

// The history of the schema. Databases in the field were made by these steps, so a step is never edited:
// a change is a new step.
namespace merovia::schema {

struct Seed {
    QString key;
    QString value;
};

/// Stores settings that are not there yet; a key that exists keeps its value.
void seedSettings(Database& database, const std::vector<Seed>& seeds);

/// Names cannot be bound, so only known tables and plain column names are accepted.
void addColumnIfMissing(Database& database, const QString& table, const QString& column,
                        const QString& definition);

void createVersion1Tables(Database& database);
void createVersion2Tables(Database& database);
void createVersion3Tables(Database& database);
void createVersion4Tables(Database& database);
void createVersion5Tables(Database& database);
void createVersion6Tables(Database& database);
void createVersion7Tables(Database& database);
void createVersion8Tables(Database& database);
void createVersion9Tables(Database& database);
void createVersion10Tables(Database& database);
void createVersion11Tables(Database& database);
void createVersion12Tables(Database& database);
void createVersion13Tables(Database& database);
void createVersion14Tables(Database& database);
void createVersion15Tables(Database& database);
void createVersion16Tables(Database& database);
void createVersion17Tables(Database& database);
void createVersion18Tables(Database& database);
void createVersion19Tables(Database& database);
void createVersion20Tables(Database& database);
void createVersion21Tables(Database& database);
void createVersion22Tables(Database& database);
void createVersion23Tables(Database& database);

} // namespace merovia::schema
