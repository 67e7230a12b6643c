#pragma once

#include "bench/polling_load.h"
#include "data/database/sql_value.h"

#include <map>
#include <optional>

namespace merovia::bench {

/// Requests of a well-behaved client from an address of its own: their statuses and how long each took.
struct Probe {
    std::map<int, int> answers;
    Samples latencies;
};

/// What the call computer, as a process of its own, did under one load beside the teachers' polling.
struct ServerLoad {
    bool started = false;
    PollingResult polling;         ///< the teachers', from an address of their own
    std::map<int, int> answers;    ///< statuses of the load's requests (0: no answer), and how many
    Samples loadLatencies;         ///< of the load's requests
    qint64 answerBytes = 0;        ///< of one answer to the load, where it has a body worth naming
    std::optional<double> highest; ///< resident memory while the load ran, MiB
    std::optional<double> after;   ///< resident memory some seconds after it, MiB
    std::optional<Probe> alone;    ///< the probe's requests before the load, where there is a probe
    Probe probe;                   ///< and under it
    qint64 rowsAdded = 0;          ///< to the tables that the load writes, where it writes any
};

/// Where the call computer listens, where the load comes from and where the teachers poll from: addresses of
/// this machine.
struct ServerLoadAddresses {
    QString server;
    QString load;
    QString teachers;
    QStringList loads; ///< for a load that comes from several addresses
    QString probe;     ///< from which a well-behaved client asks meanwhile
};

/// Starts `program --unit` on the current data root, signs the given teachers in, and has them poll the open
/// calls from their address while 250 clients from the other post a login of 1.9 MiB each at once. Memory is
/// read during the flood and ten seconds after it.
ServerLoad measureLoginFlood(const QString& program, const std::vector<Id>& teacherIds,
                             const ServerLoadAddresses& addresses);

/// As above, but the load is six clients that ask for the whole pupil list again and again, as the director.
ServerLoad measureLongLists(const QString& program, const std::vector<Id>& teacherIds,
                            const ServerLoadAddresses& addresses, std::chrono::seconds duration);

/// Eight clients from each of the load addresses say they send a login of 2 MiB and send a byte a second,
/// while the probe signs a teacher and the founder in and has the teacher call a pupil and hand it over,
/// again and again: first without the load, then under it.
ServerLoad measureSlowBodies(const QString& program, const std::vector<Id>& teacherIds,
                             const ServerLoadAddresses& addresses, std::chrono::seconds duration);

/// 120 clients spread over the load addresses post a login of 1.9 MiB that is a list of empty objects.
ServerLoad measureArrayFlood(const QString& program, const std::vector<Id>& teacherIds,
                             const ServerLoadAddresses& addresses);

/// The first two load addresses send 100 logins each side by side, with names that nobody has, again and
/// again; meanwhile the probe signs a teacher in, again and again.
ServerLoad measureLoginFloods(const QString& program, const std::vector<Id>& teacherIds,
                              const ServerLoadAddresses& addresses, std::chrono::seconds duration);

/// 8,000 requests for a password reset with an empty identifier, from the load addresses. Counts the requests
/// that they leave stored and the audit records of requests made.
ServerLoad measureResetRequests(const QString& program, const std::vector<Id>& teacherIds,
                                const ServerLoadAddresses& addresses);

/// Gives every pupil text fields as long as the forms let them be.
void lengthenPupilTexts();

} // namespace merovia::bench
