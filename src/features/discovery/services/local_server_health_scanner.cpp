#include "features/discovery/services/local_server_health_scanner.h"

#include "core/net/http_client.h"
#include "features/discovery/domain/private_address.h"
#include "features/discovery/domain/server_identity.h"
#include "features/discovery/services/local_network_detector.h"

#include <future>

namespace merovia {
namespace {

constexpr std::chrono::milliseconds connectLimit(450);
constexpr std::chrono::milliseconds stepLimit(650);

bool check(const QString& host) {
    try {
        const HttpAnswer answer = HttpClient::send({
            .url = QUrl("http://" + serverAddressOn(host) + "/api/health"),
            .timeLimit = connectLimit + stepLimit,
            .bodyTimeLimit = stepLimit,
            .maximumAnswerBytes = 64 * 1024,
        });
        return answer.status == 200 && isServerHealth(tryParseJson(answer.body).value_or(Json()));
    } catch (const Error&) {
        return false;
    }
}

OptionalText firstServerOf(const QStringList& hosts) {
    std::vector<std::future<bool>> probes;
    for (const QString& host : hosts)
        probes.push_back(std::async(std::launch::async, check, host));
    for (qsizetype index = 0; index < hosts.size(); ++index) {
        if (probes[index].get())
            return serverAddressOn(hosts[index]);
    }
    return std::nullopt;
}

} // namespace

OptionalText LocalServerHealthScanner::scan() {
    return scanAddresses(LocalNetworkDetector::scannableAddresses());
}

OptionalText LocalServerHealthScanner::scanAddresses(const QStringList& addresses) {
    const QStringList hosts = candidateHosts(addresses);
    for (qsizetype first = 0; first < hosts.size(); first += batchSize) {
        if (const OptionalText server = firstServerOf(hosts.mid(first, batchSize)))
            return server;
    }
    return std::nullopt;
}

QStringList LocalServerHealthScanner::candidateHosts(const QStringList& addresses) {
    QStringList hosts;
    for (const QString& address : addresses) {
        if (!isPrivateAddress(address))
            continue;
        for (int lastPart = 1; lastPart <= 254; ++lastPart) {
            if (const QString host = neighbourOf(address, lastPart); host != address)
                hosts << host;
        }
    }
    hosts.removeDuplicates();
    return hosts;
}

} // namespace merovia
