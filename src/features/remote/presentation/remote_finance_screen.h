#pragma once

#include "features/remote/services/remote_admin_client.h"
#include "ui/card_list.h"
#include "ui/load_view.h"
#include "ui/page.h"
#include "ui/text_fields.h"

#include <map>

namespace merovia {

/// Every pupil's fee account of one school year, as the call computer holds it.
class RemoteFinanceScreen : public ui::Page {
public:
    explicit RemoteFinanceScreen(const ServerLink& link);

private:
    void load(const QString& schoolYear);
    void showOverview(const RemoteFeeOverview& overview);
    ui::CardRow rowOf(const StudentSummary& student, const QString& schoolYear);

    RemoteAdminClient client_;
    std::map<Id, RemotePayment> unconfirmedPayments_; ///< by pupil: sent, but no answer came
    ui::TextField* year_;
    ui::Slot* figures_;
    ui::CardList* list_;
    ui::LoadView* loadView_;
};

} // namespace merovia
