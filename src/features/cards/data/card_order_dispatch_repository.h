#pragma once

#include "core/security/repository.h"

namespace merovia {

/// Records how far an order has got on its way to the vendor. The caller has checked the sender's right.
class CardOrderDispatchRepository : public Repository {
public:
    using Repository::Repository;

    struct Dispatch {
        Id orderId = 0;
        QString channel;
        QString recipient;
        QString senderUsername;
    };

    void recordOpened(const Dispatch& dispatch) const;

    /// Only an order's first confirmation counts. It moves a mere request on to waiting for its payment.
    void recordSent(const Dispatch& dispatch) const;
};

} // namespace merovia
