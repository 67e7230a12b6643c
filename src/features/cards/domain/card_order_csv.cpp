#include "features/cards/domain/card_order_csv.h"

#include "core/format/csv_cell_sanitizer.h"

namespace merovia {
namespace {

QByteArray lineOf(QStringList cells) {
    for (QString& cell : cells)
        cell = CsvCellSanitizer::commaQuoted(cell);
    return cells.join(',').toUtf8() + '\n';
}

QStringList cellsOf(const CardOrder& order) {
    const CardOrderProgress& progress = order.progress;
    return {
        order.orderNo,
        CardOrderTypes::label(order.orderType),
        order.student.name,
        order.student.schoolNo.value_or(""),
        order.student.level.value_or("") + " / " + order.student.branch.value_or(""),
        CardOrderStatuses::label(progress.status),
        PaymentStatuses::label(progress.paymentStatus),
        moneyInput(progress.salePriceCents),
        progress.cardSerialNo.value_or(""),
        isBlank(order.knownCardUid()) ? "Kart yok" : "Kart tanımlı",
        progress.shippingCompany.value_or(""),
        progress.trackingNo.value_or(""),
        order.requestedAt,
    };
}

} // namespace

QByteArray cardOrdersAsCsv(const std::vector<CardOrder>& orders) {
    constexpr const char* byteOrderMark = "\xEF\xBB\xBF";
    QByteArray csv = byteOrderMark;
    csv += lineOf({"Sipariş No", "Sipariş Türü", "Öğrenci", "Okul No", "Sınıf", "Durum", "Ödeme", "Fiyat TL",
                   "Kart Seri No", "Kart UID Durumu", "Kargo", "Takip No", "Talep Tarihi"});
    for (const CardOrder& order : orders)
        csv += lineOf(cellsOf(order));
    return csv;
}

} // namespace merovia
