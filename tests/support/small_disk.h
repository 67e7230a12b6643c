#pragma once

#include <QString>

#include <memory>

namespace merovia::test {

/// Puts an empty disk of a given size under a folder, for the calling thread and those it starts later.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

private:
    QByteArray folder_;
};

/// Makes a folder and everything below it read-only for the calling thread and those it starts later, root
/// included, as a disk mounted without writing is.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QByteArray folder_;
};

/// Makes the school's data root read-only once its folders and database exist, with the database closed, as a
/// start of the program finds it on a disk that can no longer be written.
std::unique_ptr<ReadOnlyFolder> freezeSchoolDataRoot();

} // namespace merovia::test
