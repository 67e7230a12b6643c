#pragma once

#include "base/json.h"

namespace merovia::test {

/// Plays the support that answers password-reset requests. While it lives, this process trusts its key.
class SupportDesk {
public:
    SupportDesk();
    ~SupportDesk();

    /// What a request code says.
    static Json read(const QString& requestCode);

    /// The signed response to a request; `changes` replaces members of its payload.
    QString answer(const QString& requestCode, const Json& changes = Json::object()) const;

    /// A response code around any payload.
    QString sign(const QByteArray& payload) const;

    static constexpr const char* newUsername = "yeni.mudur";
    static constexpr const char* temporaryPassword = "Gecici2026";
};

} // namespace merovia::test
