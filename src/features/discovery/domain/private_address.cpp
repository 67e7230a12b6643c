#include "features/discovery/domain/private_address.h"

#include "base/text.h"

namespace merovia {

bool isPrivateAddress(const QString& address) {
    // Resolvers read a part with a leading zero as octal, which would make "010.0.0.1" a public address.
    if (!matchesWhole(address, R"((0|[1-9][0-9]*)(\.(0|[1-9][0-9]*)){3})"))
        return false;
    const int first = address.section('.', 0, 0).toInt();
    const int second = address.section('.', 1, 1).toInt();
    return first == 10 || (first == 172 && second >= 16 && second <= 31) || (first == 192 && second == 168);
}

QString neighbourOf(const QString& address, int lastPart) {
    return address.section('.', 0, 2) + '.' + QString::number(lastPart);
}

} // namespace merovia
