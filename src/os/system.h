#pragma once

#include <QString>

#include <optional>

class QFileDevice;

namespace merovia::os {

enum class System { Linux, Windows };

/// Code that only builds a command line takes the system as an argument, so both forms are tested anywhere.
System currentSystem();

/// Where an installation keeps its data when nothing else says so.
QString defaultInstallationRoot();

/// The current user's own folder for sealed secrets.
QString secretStoreFolder();

/// Makes the folder, when missing, for every account that shares the folder above it, and gives its path
/// back. On Linux the folder takes the group of the folder above it, is open to that group and to nobody
/// else, and what is made in it takes the group too, whoever makes it: an account's own group would shut the
/// others out. Only the folder's owner can change it; for another account it stays as it is. On Windows it
/// is shared as shareWithComputerUsers shares. Throws FileError when the folder cannot be made.
QString prepareSharedFolder(const QString& path);

/// Lets every account of the computer change what lies in the folder, in folders and files made there later
/// and earlier alike. On Windows the built-in Users group gets modify rights on the folder, inherited by
/// everything below; only an account that may change the folder's rights can give them, and the folder keeps
/// them from then on. On Linux the accounts share through the group of the secrets folder (see above), so
/// nothing changes here. Gives back why the folder could not be opened, or none.
std::optional<QString> shareWithComputerUsers(const QString& folder);

/// The current user's home folder; empty when the environment names none.
QString userHomeFolder();

/// Pushes what was written to an open file through to the disk.
bool flushToDisk(QFileDevice& file);

} // namespace merovia::os
