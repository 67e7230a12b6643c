#pragma once

#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// Tells whether the audit trail's chain is intact, and where the data lies.
class SecurityAuditScreen : public ui::Page {
public:
    SecurityAuditScreen();

private:
    void check();

    ui::Slot* report_;
    ui::LoadView* loadView_;
};

} // namespace merovia
