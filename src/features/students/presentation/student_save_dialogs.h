#pragma once

#include "core/runtime/background.h"
#include "features/students/services/student_save_service.h"

class QWidget;

namespace merovia {

/// Tells why the pupil was not stored.
void showSaveError(QWidget* owner, const LoggedFailure& error);

/// Tells that the pupil is stored although a later step failed. `onClosed` follows however it is closed.
void showSavedWithFailure(QWidget* owner, const QString& message, const OptionalText& logPath,
                          Callback onClosed);

/// Asks whether the card order really went to the vendor. Any other way out than yes answers no.
void confirmOrderSent(QWidget* owner, const QString& recipient, std::function<void(bool isSent)> onAnswer);

} // namespace merovia
