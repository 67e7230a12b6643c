#include "features/discovery/services/local_network_detector.h"

#include "features/discovery/domain/private_address.h"

#include <QNetworkInterface>

namespace merovia {
namespace {

const QStringList neverScanned = {"virtual", "vethernet", "docker", "vpn", "tunnel", "wireguard", "zerotier"};
const QStringList neverServed = neverScanned + QStringList{"vmware", "hyper-v", "wsl", "bluetooth"};
const QStringList preferredAdapters = {"wi-fi", "wifi", "ethernet"};

bool isNamed(const AdapterAddress& candidate, const QStringList& words) {
    const QString name = candidate.adapter.toLower();
    return std::ranges::any_of(words, [&name](const QString& word) { return name.contains(word); });
}

int rangeScore(const AdapterAddress& candidate) {
    if (candidate.address.startsWith("192.168."))
        return 90;
    return candidate.address.startsWith("172.") ? 60 : 30;
}

int serverScore(const AdapterAddress& candidate) {
    return rangeScore(candidate) + (isNamed(candidate, preferredAdapters) ? 30 : 0);
}

QStringList ranked(AdapterAddresses candidates, const QStringList& skippedAdapters,
                   int (*score)(const AdapterAddress&)) {
    std::ranges::stable_sort(candidates, std::greater(), score);
    QStringList addresses;
    for (const AdapterAddress& candidate : candidates) {
        if (isPrivateAddress(candidate.address) && !isNamed(candidate, skippedAdapters))
            addresses << candidate.address;
    }
    return addresses;
}

} // namespace

AdapterAddresses LocalNetworkDetector::currentAddresses() {
    AdapterAddresses addresses;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        if (!adapter.flags().testFlag(QNetworkInterface::IsUp) ||
            adapter.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : adapter.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                addresses.push_back({adapter.humanReadableName(), entry.ip().toString()});
        }
    }
    return addresses;
}

OptionalText LocalNetworkDetector::ipv4Address(const AdapterAddresses& addresses) {
    return nullIfBlank(ranked(addresses, neverServed, serverScore).value(0));
}

QStringList LocalNetworkDetector::scannableAddresses(const AdapterAddresses& addresses) {
    return ranked(addresses, neverScanned, rangeScore);
}

} // namespace merovia
