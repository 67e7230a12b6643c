/*
 * Prepares orders, the vendor's contact file and the school profile for the card tests, through
 * the application's own repositories and folders. The order helpers read the order back after
 * writing, so tests see the stored state.
 */
#pragma once

#include "base/clock.h"
#include "base/files.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "features/cards/data/card_order_repository.h"
#include "features/cards/data/student_card_orders.h"
#include "features/school/data/school_order_profile_repository.h"
#include "support/school_data.h"

namespace merovia::test {

/// Stores a pupil with the order that every new pupil gets.
inline CardOrder addOrder(const StudentData& student = {}) {
    // The order refers to the pupil's id, so the pupil must be stored first.
    const Id studentId = addStudent(student).id;
    StudentCardOrders::orderFirstCard(DatabaseService::instance().database(),
                                      {.studentId = studentId, .time = Clock::now()});
    return CardOrderRepository().getOrder(CardOrderRepository().latestOrderIdOf(studentId));
}

/// Saves an order and answers it as it is stored then.
inline CardOrder update(const CardOrder& order, const CardOrderProgress& progress) {
    CardOrderRepository().updateOrder(order.id, order.student.id, progress);
    return CardOrderRepository().getOrder(order.id);
}

// Replaces the whole file. Passing "{}" gives a vendor without contact details, which makes
// sending fail.
inline void writeVendorFile(
    const QByteArray& content = R"({"whatsapp_number": "0555 000 00 01", "email": "siparis@kart.example"})") {
    writeFileAtomically(ApplicationPaths::configFolder() + "/card_vendor.json", content);
}

// With these four values stored, sending no longer stops to ask for them.
inline void completeSchoolProfile() {
    SchoolOrderProfileRepository::save({"Çınar Koleji", "Ayşe Doğan", "ofis@cinar.example", "05320000000"});
}

} // namespace merovia::test
