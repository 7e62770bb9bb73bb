#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// A zip archive written entry by entry, for project backups. Entries are read
// and deflated in blocks, so that a file of any size takes little memory; the
// archive is written through QSaveFile, so that a file of that name stays as it
// was until the new archive is complete and on disk. A file the program keeps
// open (KeptFiles) is refused as it is named. Usable from any one thread.
class BackupZip {
    Q_DECLARE_TR_FUNCTIONS(BackupZip)

public:
    explicit BackupZip(const QString& filePath);
    ~BackupZip();
    BackupZip(const BackupZip&) = delete;
    BackupZip& operator=(const BackupZip&) = delete;

    // Told the bytes of the entry read so far after each block; false stops the entry.
    using Progress = std::function<bool(qint64 bytesRead)>;

    // Adds one entry with the device's whole content; false when the archive
    // cannot be written, the device cannot be read or progress stopped it.
    bool addFile(const QString& entryName, QIODevice* device, const Progress& progress = {});

    // Finishes the archive and puts it in place; false when it was not written
    // completely, an entry included.
    bool close();
    // Why the archive could not be written, in the operator's language.
    QString errorString() const { return m_error; }

    // The file the archive goes through; the minizip calls reach it.
    struct ArchiveFile;

private:
    bool fail(const QString& text);
    // Why writing to the file failed, as told when it first did.
    QString archiveError() const;

    std::unique_ptr<ArchiveFile> m_file;
    void* m_zip = nullptr;
    QString m_error;
};
