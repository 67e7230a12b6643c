#pragma once

#include "data/database/sql_value.h"

namespace merovia {

namespace AlertTypes {
inline constexpr const char* failedPinAttempts = "PIN_HATALI_DENEME";
inline constexpr const char* unreadMessage = "YANITSIZ_MESAJ";
inline constexpr const char* unansweredCall = "YANITSIZ_CAGRI";
inline constexpr const char* test = "TEST";
} // namespace AlertTypes

/// What an alert says. Its type and details together tell what it is about.
struct AlertContent {
    QString type;
    QString title;
    QString details;
};

/// Something that the school's management should look at.
struct AdminAlert {
    Id id = 0;
    AlertContent content;
    bool isResolved = false;
    QString createdAt;
};

/// The details of the alert that a call went unanswered.
inline QString unansweredCallDetails(Id callId) {
    return QString("Cagri=%1").arg(callId);
}

} // namespace merovia
