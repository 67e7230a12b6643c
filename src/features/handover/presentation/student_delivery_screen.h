#pragma once

#include "features/handover/domain/delivery.h"
#include "ui/card_list.h"
#include "ui/load_view.h"
#include "ui/lookup_field.h"
#include "ui/page.h"

namespace merovia {

/// Hands a pupil over to one of the people who are registered for that pupil, and lists today's hand-overs.
class StudentDeliveryScreen : public ui::Page {
public:
    StudentDeliveryScreen();

private:
    std::optional<Id> selectedStudentId() const;

    void load();
    void awaitNextStudent();
    void showDeliveries(const std::vector<Delivery>& deliveries);
    void showSelection();
    void loadGuardians();
    ui::CardRow rowOf(const Guardian& guardian);

    void addGuardian();
    void toggleAuthorization(const Guardian& guardian);
    void askToDeliver(const Guardian& guardian);
    void deliver(const Guardian& guardian);
    void callSiblings();

    ui::LookupField* student_;
    ui::Button* addGuardianButton_;
    ui::Button* callSiblingsButton_;
    ui::CardList* guardians_;
    ui::LoadView* guardiansView_;
    ui::Label* deliveriesHeading_;
    ui::CardList* deliveries_;
    ui::LoadView* loadView_;
};

} // namespace merovia
