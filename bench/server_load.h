#pragma once

#include "bench/polling_load.h"
#include "data/database/sql_value.h"

#include <map>
#include <optional>

namespace merovia::bench {

/// What the call computer, as a process of its own, did under one load beside the teachers' polling.
struct ServerLoad {
    bool started = false;
    PollingResult polling;         ///< the teachers', from an address of their own
    std::map<int, int> answers;    ///< statuses of the load's requests (0: no answer), and how many
    Samples loadLatencies;         ///< of the load's requests
    qint64 answerBytes = 0;        ///< of one answer to the load, where it has a body worth naming
    std::optional<double> highest; ///< resident memory while the load ran, MiB
    std::optional<double> after;   ///< resident memory some seconds after it, MiB
};

/// Where the call computer listens, where the load comes from and where the teachers poll from: addresses of
/// this machine.
struct ServerLoadAddresses {
    QString server;
    QString load;
    QString teachers;
};

/// Starts `program --unit` on the current data root, signs the given teachers in, and has them poll the open
/// calls from their address while 250 clients from the other post a login of 1.9 MiB each at once. Memory is
/// read during the flood and ten seconds after it.
ServerLoad measureLoginFlood(const QString& program, const std::vector<Id>& teacherIds,
                             const ServerLoadAddresses& addresses);

/// As above, but the load is six clients that ask for the whole pupil list again and again, as the director.
ServerLoad measureLongLists(const QString& program, const std::vector<Id>& teacherIds,
                            const ServerLoadAddresses& addresses, std::chrono::seconds duration);

/// Gives every pupil text fields as long as the forms let them be.
void lengthenPupilTexts();

} // namespace merovia::bench
