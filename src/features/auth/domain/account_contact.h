#pragma once

#include "core/security/app_user.h"

namespace merovia {

/// An account's e-mail address as it is stored and looked up; none for a blank text.
OptionalText normalizeEmail(const QString& text);

/// An account's phone as it is stored and looked up: "05320000000" where it is a Turkish number, else its
/// bare digits; none without digits.
OptionalText normalizePhone(const QString& text);

/// Enough of an account's e-mail address and phone for its owner to recognise them.
QString contactHint(const AppUser& user);

} // namespace merovia
