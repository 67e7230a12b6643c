#pragma once

#include "features/remote/services/remote_admin_client.h"
#include "ui/choice_fields.h"
#include "ui/text_fields.h"

namespace merovia {

/// Changes one pupil's fee and reductions on the call computer, or adds a payment there.
class RemoteFinanceDialog : public ui::Dialog {
public:
    RemoteFinanceDialog(QWidget* owner, RemoteAdminClient client, const StudentSummary& student,
                        QString schoolYear, Callback onSaved);

private:
    void saveAccount();
    void addPayment();
    void submit(ui::Button* pressed, Callback request);

    RemoteAdminClient client_;
    Id studentId_;
    QString schoolYear_;
    Callback onSaved_;
    ui::TextField* fee_;
    ui::TextField* discount_;
    ui::TextField* sibling_;
    ui::TextField* scholarship_;
    ui::TextField* amount_;
    ui::TextField* receipt_;
    ui::ChoiceField* method_;
    ui::Button* closeButton_;
    ui::Button* saveButton_;
    ui::Button* payButton_;
};

} // namespace merovia
