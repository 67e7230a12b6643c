#pragma once

#include "base/json.h"
#include "features/finance/domain/fee_records.h"
#include "features/students/domain/student.h"

namespace merovia {

/// The call computer's pupils and fee data. It holds no ids: both sides know a pupil by the school number.
struct OfflineSnapshot {
    template <typename Record>
    struct OfPupil {
        QString schoolNo;
        Record record;
    };

    std::vector<Student> students;
    std::vector<OfPupil<FinanceAccount>> accounts;
    std::vector<OfPupil<FinancePayment>> payments;

    /// Leaves out what has no school number. Throws FormatError when any other entry lacks a value or holds
    /// one of the wrong kind.
    static OfflineSnapshot fromJson(const Json& json);
};

} // namespace merovia
