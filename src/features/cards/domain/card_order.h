#pragma once

#include "base/money.h"
#include "base/text.h"
#include "data/database/sql_value.h"
#include "features/cards/domain/card_order_vocabulary.h"

namespace merovia {

class Row;

/// The pupil whom a card is for.
struct CardHolder {
    Id id = 0;
    QString name;
    OptionalText schoolNo;
    OptionalText level;
    OptionalText branch;
    OptionalText activeCardUid;

    static CardHolder fromRow(const Row& row);

    /// "5 / A", with a dash for what is missing.
    QString className(const QString& separator = " / ") const;
};

/// All that the school can change of an order.
struct CardOrderProgress {
    QString status = CardOrderStatuses::requested;
    QString paymentStatus = PaymentStatuses::waiting;
    Cents salePriceCents = 0;
    OptionalText paymentMethod;
    OptionalText cardSerialNo;
    OptionalText cardUid;
    OptionalText shippingCompany;
    OptionalText trackingNo;
    OptionalText note;

    static CardOrderProgress fromRow(const Row& row);
};

/// The order of one card.
struct CardOrder {
    Id id = 0;
    QString orderNo;
    QString orderType;
    QString requestedAt; ///< as stored
    CardHolder student;
    CardOrderProgress progress;
    bool isSent = false; ///< whether someone confirmed that the vendor was sent the order
    std::optional<Timestamp> sentAt;
    QString searchText; ///< folded for searching

    static CardOrder fromRow(const Row& row);

    /// The card bound through this order, else the pupil's active one; empty when there is neither.
    QString knownCardUid() const { return progress.cardUid.value_or(student.activeCardUid.value_or("")); }

    /// The order's number and type.
    QString heading() const { return orderNo + " • " + CardOrderTypes::label(orderType); }
};

/// Which orders a list or an export holds. An empty text leaves that condition out.
class CardOrderFilter {
public:
    explicit CardOrderFilter(const QString& search = {}, QString status = {});

    bool matches(const CardOrder& order) const;

private:
    QString search_;
    QString status_;
};

/// The figures of all orders that are not cancelled.
struct CardOrderSummary {
    qint64 total = 0;
    qint64 paymentWaiting = 0;
    qint64 dispatchPending = 0;
    qint64 production = 0;
    qint64 shipping = 0;
    Cents paidTotalCents = 0;

    static CardOrderSummary fromRow(const Row& row);
};

/// One entry of an order's history.
struct CardOrderEvent {
    QString type;
    QString details;
    std::optional<Timestamp> createdAt;

    static CardOrderEvent fromRow(const Row& row);
};

/// The wish for a card in place of a lost or damaged one, or for a spare.
struct ReplacementRequest {
    Id studentId = 0;
    QString orderType;
    Cents salePriceCents = 0;
    QString note;
};

} // namespace merovia
