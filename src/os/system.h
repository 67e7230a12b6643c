#pragma once

#include <QString>

class QFileDevice;

namespace merovia::os {

enum class System { Linux, Windows };

/// Code that only builds a command line takes the system as an argument, so both forms are tested anywhere.
System currentSystem();

/// Where an installation keeps its data when nothing else says so.
QString defaultInstallationRoot();

/// The current user's own folder for sealed secrets.
QString secretStoreFolder();

/// The current user's home folder; empty when the environment names none.
QString userHomeFolder();

/// Pushes what was written to an open file through to the disk.
bool flushToDisk(QFileDevice& file);

} // namespace merovia::os
