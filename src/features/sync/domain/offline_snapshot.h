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

    /// A pupil entry whose times cannot be read. Its school number is the key for the pupil's fee data.
    struct SkippedPupil {
        int position = 0; ///< in the call computer's list, from 1
        QString schoolNo;
        QString field;
    };

    std::vector<Student> students;
    std::vector<SkippedPupil> skippedPupils;
    std::vector<OfPupil<FinanceAccount>> accounts;
    std::vector<OfPupil<FinancePayment>> payments;

    /// Leaves out what has no school number, and puts a pupil whose times cannot be read aside. Throws
    /// FormatError when any other entry lacks a value or holds one of the wrong kind.
    static OfflineSnapshot fromJson(const Json& json);
};

} // namespace merovia
