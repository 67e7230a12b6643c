#pragma once

#include "data/database/database.h"

#include <QSet>

namespace merovia {

/// Hands out the four-digit codes with which teachers sign in: always the first free one from 1000. Use it
/// inside the transaction that stores the codes.
class TeacherLoginCodes {
public:
    explicit TeacherLoginCodes(Database& database);

    /// Throws StateError when all of them are taken.
    QString takeNext();

private:
    QSet<QString> taken_;
    int candidate_ = 1000;
};

} // namespace merovia
