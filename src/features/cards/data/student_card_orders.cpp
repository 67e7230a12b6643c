#include "features/cards/data/student_card_orders.h"

#include "features/cards/data/card_order_records.h"
#include "features/cards/domain/card_order_vocabulary.h"
#include "features/notifications/data/notification_outbox.h"

namespace merovia {
namespace {

QString noteFor(RegistrationSource source) {
    switch (source) {
    case RegistrationSource::Remote:
        return "Uzaktan öğrenci kaydıyla otomatik oluşturuldu.";
    case RegistrationSource::OfflineSync:
        return "Çevrimdışı yönetim kaydı eşleştirilerek oluşturuldu.";
    case RegistrationSource::Office:
        break;
    }
    return "Yeni öğrenci kaydıyla otomatik oluşturuldu.";
}

Json payloadOf(const FirstCardRequest& request, const QString& orderNo) {
    Json payload = {{"student_id", request.studentId}};
    if (request.source == RegistrationSource::Office) {
        payload["student_name"] = request.studentName;
        payload["school_no"] = request.schoolNo;
        payload["class"] = request.classAndBranch;
    }
    payload["order_no"] = orderNo;
    payload["status"] = CardOrderStatuses::requested;
    return payload;
}

} // namespace

QString StudentCardOrders::orderFirstCard(Database& database, const FirstCardRequest& request) {
    const CardOrderRecords::NewOrder order = {
        .orderNo = QString("KRT-%1-%2").arg(request.time.format("yyyyMMdd-HHmmss")).arg(request.studentId),
        .studentId = request.studentId,
        .orderType = CardOrderTypes::newStudent,
        .note = noteFor(request.source),
        .time = request.time,
    };
    const Id orderId = CardOrderRecords::insertOrder(database, order);
    const NewNotification notification = {
        .eventType = "YENI_OGRENCI_KART_TALEBI",
        .entityType = CardOrderRecords::entityType,
        .entityId = orderId,
        .payload = payloadOf(request, order.orderNo),
        .createdAt = request.time,
    };
    NotificationOutbox::enqueue(database, notification);
    return order.orderNo;
}

bool StudentCardOrders::hasAdvancedOrder(Database& database, Id studentId) {
    return database.exists(
        "SELECT 1 FROM card_orders WHERE student_id = ? AND (status <> ? OR payment_status <> ?)",
        {studentId, CardOrderStatuses::requested, PaymentStatuses::waiting});
}

void StudentCardOrders::deleteAll(Database& database, Id studentId) {
    const auto orderIds = database.query("SELECT id FROM card_orders WHERE student_id = ?", {studentId},
                                         [](const Row& row) { return row.integer("id"); });
    for (const Id orderId : orderIds)
        NotificationOutbox::removeAbout(database, CardOrderRecords::entityType, orderId);
    database.execute("DELETE FROM card_orders WHERE student_id = ?", {studentId});
}

} // namespace merovia
