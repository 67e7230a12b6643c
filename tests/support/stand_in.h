#pragma once

#include <QStringList>
#include <QTemporaryDir>

namespace merovia::test {

/// Takes the place of an outside program at the front of PATH, and records how it is called.
class StandIn {
public:
    struct Call {
        QStringList arguments;
        QString input;
        QStringList environment; ///< "NAME=value"
    };

    /// `behaviour` is shell code that runs after a call has been recorded.
    explicit StandIn(const QString& program, const QString& behaviour = {});
    ~StandIn();

    /// The calls so far, oldest first.
    std::vector<Call> calls() const;

    /// Runs the event loop until there are that many calls, and answers them.
    std::vector<Call> waitForCalls(size_t count = 1) const;

private:
    QTemporaryDir folder_;
    QByteArray earlierPath_;
};

} // namespace merovia::test
