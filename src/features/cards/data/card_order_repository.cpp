#include "features/cards/data/card_order_repository.h"

#include "base/clock.h"
#include "base/files.h"
#include "core/format/card_uid.h"
#include "core/security/card_value_privacy.h"
#include "data/application_paths.h"
#include "features/cards/data/card_order_records.h"
#include "features/cards/domain/card_order_csv.h"
#include "features/notifications/data/notification_outbox.h"
#include "features/outbox/data/offline_sync_queue_service.h"

namespace merovia {
namespace {

using namespace CardOrderRecords;

const std::string holderColumns = R"(
    student.id AS student_id, student.school_no, student.first_name, student.last_name, class.level,
    class.branch,
    (SELECT card_uid FROM cards WHERE student_id = student.id AND is_active = 1) AS active_card_uid)";

/// Its one question mark takes `sentConfirmation`.
const std::string selectOrders = "SELECT " + holderColumns + R"(, card_orders.*,
    (SELECT MAX(created_at) FROM card_order_events WHERE order_id = card_orders.id AND event_type = ?)
        AS dispatch_confirmed_at
    FROM card_orders
    JOIN students student ON student.id = card_orders.student_id
    LEFT JOIN school_classes class ON class.id = student.class_id )";

/// An unknown status ranks last, together with the cancelled orders.
std::ptrdiff_t rankOf(const CardOrder& order) {
    const Vocabulary& statuses = CardOrderStatuses::all();
    return std::ranges::find(statuses.begin(), statuses.end() - 1, order.progress.status, &Term::key) -
           statuses.begin();
}

QString replacementNumber(const QString& orderType, const Timestamp& time) {
    static const Vocabulary codes = {
        {CardOrderTypes::lost, "KAY"},
        {CardOrderTypes::damaged, "HAS"},
        {CardOrderTypes::spare, "YDK"},
    };
    if (!hasKey(codes, orderType))
        throw ArgumentError("Yenileme siparişi için kayıp, hasarlı veya yedek kart seçin.");
    return QString("KRT-%1-%2").arg(labelOf(codes, orderType)).arg(time.sinceEpoch() / 1ms);
}

NewNotification replacementNotification(Id orderId, const NewOrder& order) {
    return {
        .eventType = "KART_YENILEME_TALEBI",
        .entityType = entityType,
        .entityId = orderId,
        .subject = "Yeni kart yenileme talebi",
        .payload = {{"order_id", orderId},
                    {"order_no", order.orderNo},
                    {"student_id", order.studentId},
                    {"order_type", order.orderType}},
        .createdAt = order.time,
    };
}

bool isNewCard(const CardOrder& order, const QString& uid) {
    const OptionalText current =
        isBlank(order.progress.cardUid) ? order.student.activeCardUid : order.progress.cardUid;
    return !uid.isEmpty() && uid != normalizeCardUid(current.value_or(""));
}

void bindCard(Database& database, Id studentId, const QString& uid, const Timestamp& now) {
    if (database.exists("SELECT 1 FROM cards WHERE card_uid = ? AND student_id <> ?", {uid, studentId}))
        throw StateError("Bu kart UID başka bir öğrenciye bağlıdır.");
    database.execute("DELETE FROM cards WHERE student_id = ?", {studentId});
    database.insert("cards",
                    {{"student_id", studentId}, {"card_uid", uid}, {"is_active", true}, {"created_at", now}});
}

QString statusAfterBinding(const QString& chosen) {
    using namespace CardOrderStatuses;
    return chosen == requested || chosen == inProduction || chosen == printed ? uidAssigned : chosen;
}

SqlColumns changedColumns(const CardOrderProgress& before, const CardOrderProgress& after,
                          const Timestamp& now) {
    static const std::map<QString, const char*> stamps = {
        {CardOrderStatuses::printed, "printed_at"},
        {CardOrderStatuses::shipped, "shipped_at"},
        {CardOrderStatuses::delivered, "delivered_at"},
        {CardOrderStatuses::active, "activated_at"},
    };
    SqlColumns columns = {
        {"status", after.status},
        {"payment_status", after.paymentStatus},
        {"sale_price_cents", after.salePriceCents},
        {"payment_method", nullIfBlank(after.paymentMethod)},
        {"card_serial_no", nullIfBlank(after.cardSerialNo)},
        {"card_uid", nullIfBlank(after.cardUid)},
        {"shipping_company", nullIfBlank(after.shippingCompany)},
        {"tracking_no", nullIfBlank(after.trackingNo)},
        {"note", nullIfBlank(after.note)},
        {"updated_at", now},
    };
    if (after.paymentStatus == PaymentStatuses::paid && before.paymentStatus != PaymentStatuses::paid)
        columns.push_back({"paid_at", now});
    if (stamps.contains(after.status))
        columns.push_back({stamps.at(after.status), now});
    return columns;
}

} // namespace

std::vector<CardOrder> CardOrderRepository::getOrders(const CardOrderFilter& filter) const {
    guard().requireManageSchool();
    auto orders = database().query(selectOrders + "ORDER BY requested_at DESC, card_orders.id DESC",
                                   {sentConfirmation}, CardOrder::fromRow);
    // LIKE knows no Turkish letters, so the filter is applied here.
    std::erase_if(orders, [&filter](const CardOrder& order) { return !filter.matches(order); });
    std::ranges::stable_sort(orders, {}, rankOf);
    return orders;
}

CardOrder CardOrderRepository::getOrder(Id orderId) const {
    guard().requireManageSchool();
    const auto order = database().queryOne(selectOrders + "WHERE card_orders.id = ?",
                                           {sentConfirmation, orderId}, CardOrder::fromRow);
    if (!order)
        throw StateError(missingOrderMessage);
    return *order;
}

Id CardOrderRepository::latestOrderIdOf(Id studentId) const {
    guard().requireManageSchool();
    const auto id = database().integer("SELECT MAX(id) FROM card_orders WHERE student_id = ?", {studentId});
    if (!id)
        throw StateError("Öğrencinin kart siparişi bulunamadı.");
    return *id;
}

CardOrderSummary CardOrderRepository::getSummary() const {
    using namespace CardOrderStatuses;
    guard().requireManageSchool();
    const std::string sql = R"(
        SELECT COUNT(*) AS total,
               SUM(payment_status = ?) AS payment_waiting,
               SUM(id NOT IN (SELECT order_id FROM card_order_events WHERE event_type = ?)) AS dispatch_pending,
               SUM(status IN (?, ?, ?, ?)) AS production,
               SUM(status = ?) AS shipping,
               SUM(sale_price_cents) FILTER (WHERE payment_status = ?) AS paid_total_cents
        FROM card_orders WHERE status <> ?)";
    return *database().queryOne(sql,
                                {PaymentStatuses::waiting, sentConfirmation, paymentReceived, inProduction,
                                 printed, uidAssigned, shipped, PaymentStatuses::paid, cancelled},
                                CardOrderSummary::fromRow);
}

std::vector<CardHolder> CardOrderRepository::getActiveStudents() const {
    guard().requireManageSchool();
    const std::string sql = "SELECT " + holderColumns + R"(
        FROM students student LEFT JOIN school_classes class ON class.id = student.class_id
        WHERE student.is_active = 1
        ORDER BY student.first_name COLLATE TURKISH, student.last_name COLLATE TURKISH)";
    return database().query(sql, {}, CardHolder::fromRow);
}

std::vector<CardOrderEvent> CardOrderRepository::getOrderEvents(Id orderId) const {
    guard().requireManageSchool();
    return database().query(
        "SELECT * FROM card_order_events WHERE order_id = ? ORDER BY created_at DESC, id DESC", {orderId},
        CardOrderEvent::fromRow);
}

Id CardOrderRepository::createReplacementOrder(const ReplacementRequest& request) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("yenileme kartı siparişi oluşturulamaz");
    const AppUser user = guard().requireManageSchool();
    const Timestamp now = Clock::now();
    const NewOrder order = {
        .orderNo = replacementNumber(request.orderType, now),
        .studentId = request.studentId,
        .orderType = request.orderType,
        .salePriceCents = request.salePriceCents,
        .note = request.note,
        .time = now,
    };
    return database().transaction([&] {
        if (!database().exists("SELECT 1 FROM students WHERE id = ? AND is_active = 1", {order.studentId}))
            throw StateError("Aktif öğrenci bulunamadı.");
        const Id orderId = insertOrder(database(), order);
        insertEvent(database(), {.orderId = orderId,
                                 .type = "SIPARIS_OLUSTURULDU",
                                 .toStatus = CardOrderStatuses::requested,
                                 .details = CardOrderTypes::label(order.orderType),
                                 .time = now});
        NotificationOutbox::enqueue(database(), replacementNotification(orderId, order));
        const QString details = QString("Siparis=%1; Ogrenci=%2; Tur=%3; TutarKurus=%4")
                                    .arg(orderId)
                                    .arg(order.studentId)
                                    .arg(order.orderType)
                                    .arg(order.salePriceCents);
        audit({"YENILEME_SIPARISI_OLUSTURULDU", auditCategory, details, user.username, now});
        return orderId;
    });
}

void CardOrderRepository::updateOrder(Id orderId, Id studentId, CardOrderProgress progress) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("kart siparişi değiştirilemez");
    const AppUser user = guard().requireManageSchool();
    if (!hasKey(CardOrderStatuses::all(), progress.status))
        throw ArgumentError("Geçersiz kart sipariş durumu.");
    if (!hasKey(PaymentStatuses::all(), progress.paymentStatus))
        throw ArgumentError("Geçersiz ödeme durumu.");
    const QString uid = normalizeCardUid(progress.cardUid.value_or(""));
    const QString fingerprint = CardValuePrivacy::auditFingerprint(uid);
    const Timestamp now = Clock::now();
    progress.cardUid = uid;

    database().transaction([&] {
        const CardOrder before = getOrder(orderId);
        if (before.student.id != studentId)
            throw StateError(missingOrderMessage);
        if (isNewCard(before, uid)) {
            bindCard(database(), studentId, uid, now);
            progress.status = statusAfterBinding(progress.status);
        }
        database().update("card_orders", changedColumns(before.progress, progress, now), "id = ?", {orderId});

        const QString change = QString("Odeme: %1 -> %2; KartParmakIzi: %3; Kargo: %4")
                                   .arg(before.progress.paymentStatus, progress.paymentStatus, fingerprint,
                                        nullIfBlank(progress.trackingNo).value_or("-"));
        insertEvent(database(),
                    {orderId, "SIPARIS_GUNCELLENDI", before.progress.status, progress.status, change, now});
        const QString details =
            QString("Siparis=%1; Ogrenci=%2; Durum=%3; Odeme=%4; TutarKurus=%5; KartParmakIzi=%6")
                .arg(orderId)
                .arg(studentId)
                .arg(progress.status, progress.paymentStatus)
                .arg(progress.salePriceCents)
                .arg(fingerprint);
        audit({"KART_SIPARISI_GUNCELLENDI", auditCategory, details, user.username, now});
    });
}

QString CardOrderRepository::exportCsv(const CardOrderFilter& filter) const {
    const QByteArray csv = cardOrdersAsCsv(getOrders(filter));
    const QString name = QString("kart_siparisleri_%1.csv").arg(Clock::now().format("yyyyMMdd_HHmm"));
    const QString path = ApplicationPaths::reportsFolder() + '/' + name;
    writeFileAtomically(path, csv);
    return path;
}

} // namespace merovia
