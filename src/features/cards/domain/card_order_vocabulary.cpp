#include "features/cards/domain/card_order_vocabulary.h"

namespace merovia {
namespace {

QString labelOrFirst(const Vocabulary& vocabulary, const QString& key) {
    return hasKey(vocabulary, key) ? labelOf(vocabulary, key) : vocabulary.front().label;
}

} // namespace

const Vocabulary& CardOrderStatuses::all() {
    static const Vocabulary statuses = {
        {requested, "Talep oluştu"},
        {awaitingPayment, "Ücret bekleniyor"},
        {paymentReceived, "Ödeme alındı"},
        {inProduction, "Üretimde"},
        {printed, "Kart basıldı"},
        {uidAssigned, "UID tanımlandı"},
        {shipped, "Kargoya verildi"},
        {delivered, "Teslim edildi"},
        {active, "Aktif"},
        {cancelled, "İptal"},
    };
    return statuses;
}

QString CardOrderStatuses::label(const QString& status) {
    return labelOrFirst(all(), status);
}

const Vocabulary& PaymentStatuses::all() {
    static const Vocabulary statuses = {{waiting, "Bekliyor"}, {paid, "Ödendi"}, {cancelled, "İptal"}};
    return statuses;
}

QString PaymentStatuses::label(const QString& status) {
    return labelOrFirst(all(), status);
}

const Vocabulary& CardPaymentMethods::all() {
    static const Vocabulary methods = {{cash, "Nakit"}, {"BANKA", "Banka / Havale"}, {"KART", "Banka Kartı"}};
    return methods;
}

const Vocabulary& CardOrderTypes::replacements() {
    static const Vocabulary types = {
        {lost, "Kayıp kart yenileme"},
        {damaged, "Hasarlı kart yenileme"},
        {spare, "Yedek / ek kart"},
    };
    return types;
}

QString CardOrderTypes::label(const QString& type) {
    return hasKey(replacements(), type) ? labelOf(replacements(), type) : "Yeni öğrenci kartı";
}

} // namespace merovia
