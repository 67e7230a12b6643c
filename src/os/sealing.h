#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace merovia::os {

/// Encrypts so that only this user on this machine can read it again.
QByteArray seal(const QByteArray& plain);

/// None for bytes that are damaged or were sealed by someone else.
std::optional<QByteArray> unseal(const QByteArray& sealed);

/// Encrypts so that every account of this machine that works in `folder` can read it again, and no other
/// machine. Windows seals for the machine itself; elsewhere the key lies in `folder`, readable by its owner
/// and its group.
QByteArray sealForMachine(const QByteArray& plain, const QString& folder);

/// None for bytes that are damaged or were sealed on another machine or over another folder.
std::optional<QByteArray> unsealForMachine(const QByteArray& sealed, const QString& folder);

} // namespace merovia::os
