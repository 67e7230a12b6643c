/*
 * Uses a listening port on the loopback address as a lock between processes. acquire parks the
 * listener in heldPort, where it stays until release or the end of the process, and a second
 * process fails to listen on the same port.
 */
#include "core/runtime/single_instance_service.h"

#include <QHash>
#include <QNetworkProxy>
#include <QTcpServer>

#include <memory>

namespace merovia {
namespace {

std::unique_ptr<QTcpServer> heldPort;

} // namespace

bool SingleInstanceService::acquire(const QString& modeKey) {
    if (heldPort)
        return true;
    auto listener = std::make_unique<QTcpServer>();
    listener->setProxy(QNetworkProxy::NoProxy);
    if (!listener->listen(QHostAddress::LocalHost, portOf(modeKey)))
        return false;
    // The port only marks the mode as taken, so connections to it are not accepted.
    listener->pauseAccepting();
    heldPort = std::move(listener);
    return true;
}

void SingleInstanceService::release() {
    heldPort.reset();
}

quint16 SingleInstanceService::portOf(const QString& modeKey) {
    const QHash<QString, quint16> ports = {
        {"yonetim", 18780},
        {"cagri_ekrani", 18781},
        {"sifre_terminali", 18782},
        {"ogretmen_modulu", 18783},
    };
    // All unlisted mode keys share 18789 and so exclude one another.
    return ports.value(modeKey, 18789);
}

} // namespace merovia
