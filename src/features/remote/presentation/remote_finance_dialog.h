#pragma once

#include "features/remote/services/remote_admin_client.h"
#include "ui/cards.h"
#include "ui/choice_fields.h"
#include "ui/text_fields.h"

namespace merovia {

/// Changes one pupil's fee and reductions on the call computer, or adds a payment there.
class RemoteFinanceDialog : public ui::Dialog {
public:
    /// What the dialog leaves behind when it closes: whether the list is to be read again, and a payment
    /// whose answer never came, to be offered again under the same key so that it is stored once at most.
    struct Ending {
        bool isListStale = false;
        std::optional<RemotePayment> unconfirmedPayment;
    };

    RemoteFinanceDialog(QWidget* owner, RemoteAdminClient client, const StudentSummary& student,
                        QString schoolYear, std::optional<RemotePayment> unconfirmedPayment,
                        std::function<void(const Ending&)> onEnd);

private:
    void saveAccount();
    void addPayment();
    void submit(ui::Button* pressed, Callback request);
    void end(bool isListStale);
    std::optional<RemotePayment> unconfirmedPayment() const;

    RemoteAdminClient client_;
    Id studentId_;
    QString schoolYear_;
    OptionalText accountUpdatedAt_;
    std::optional<RemotePayment> pendingPayment_; ///< the last one sent without a success
    bool isPendingUnconfirmed_ = false;           ///< whether it may have been stored
    std::function<void(const Ending&)> onEnd_;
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
