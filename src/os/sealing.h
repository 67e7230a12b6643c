#pragma once

#include <QByteArray>

#include <optional>

namespace merovia::os {

/// Encrypts so that only this user on this machine can read it again.
QByteArray seal(const QByteArray& plain);

/// None for bytes that are damaged or were sealed by someone else.
std::optional<QByteArray> unseal(const QByteArray& sealed);

} // namespace merovia::os
