#pragma once

#include "core/security/app_user.h"

namespace merovia {

/// What a new installation asks about its first director.
struct FirstSetup {
    QString displayName;
    QString username;
    QString schoolEmail;
    QString phone;
    OptionalText password; ///< none lets the director in without one on this computer
};

/// Stores the school's e-mail address, creates the director's account and answers it as signed in.
AppUser completeFirstSetup(const FirstSetup& setup);

} // namespace merovia
