#pragma once

#include <QString>

#include <memory>

class QIODevice;
class QZipWriter;

// A zip archive written entry by entry, for project backups.
class BackupZip {
public:
    explicit BackupZip(const QString& filePath);
    ~BackupZip();
    BackupZip(const BackupZip&) = delete;
    BackupZip& operator=(const BackupZip&) = delete;

    // Adds one entry with the device's whole content; false when the archive
    // cannot be written or the device cannot be read.
    bool addFile(const QString& entryName, QIODevice* device);

    // Finishes the archive; false when it was not written completely.
    bool close();

private:
    std::unique_ptr<QZipWriter> writer;
};
