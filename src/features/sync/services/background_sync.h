#pragma once

class QObject;

namespace merovia {

/// On an offline management PC, sends what waits in the outbox: now, and once per period for as long as
/// `owner` lives. On any other PC it does nothing.
void startBackgroundSync(QObject* owner);

} // namespace merovia
