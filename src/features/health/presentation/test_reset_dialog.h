#pragma once

#include "ui/dialog.h"

namespace merovia {

/// Asks for a typed word before the trial data is wiped.
class TestResetDialog : public ui::Dialog {
public:
    TestResetDialog(QWidget* owner, Callback onConfirmed);

private:
    ui::Button* confirmButton_;
};

} // namespace merovia
