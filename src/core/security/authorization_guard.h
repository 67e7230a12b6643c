/*
 * Defines the guard that repositories ask before they act, and the exception it throws. The guard
 * reads the session anew at each check and keeps no user of its own.
 */
#pragma once

#include "base/errors.h"
#include "core/security/session_context.h"

namespace merovia {

/// A missing right.
class AuthorizationException : public Error {
public:
    // As a default argument, origin is evaluated where the exception is constructed, so it names
    // the throwing line and not this constructor.
    AuthorizationException(QString code, const QString& message,
                           std::source_location origin = std::source_location::current())
        : Error(message, origin), code_(std::move(code)) {}

    const QString& code() const { return code_; }

private:
    QString code_;
};

/// Checks the rights of a session's user. Each check answers that user or throws AuthorizationException.
class AuthorizationGuard {
public:
    explicit AuthorizationGuard(const SessionContext& session = SessionContext::instance())
        : session_(&session) {}

    AppUser requireAuthenticated() const;
    AppUser requireManageSchool() const;
    AppUser requireManageUsers() const;
    AppUser requireManageSystem() const;
    AppUser requireManageFinance() const;
    AppUser requireViewReports() const;
    AppUser requireSameUserOrManageUsers(Id userId) const;

private:
    AppUser require(bool (*allows)(const QString& role), const char* code, const char* message) const;

    // Not owned: the session must outlive the guard.
    const SessionContext* session_;
};

} // namespace merovia
