#include "base/BackupZip.h"

#include "base/IoErrorText.h"
#include "base/KeptFiles.h"
#include "base/WholeFileWrite.h"

#include <QDateTime>
#include <QIODevice>
#include <QSaveFile>

#include <zip.h>

// The file the archive is written through, with the reason of its first
// failed write or seek: a later seek clears the file's own error.
struct BackupZip::ArchiveFile {
    explicit ArchiveFile(const QString& path) : file(path) {}

    bool failed(bool ok)
    {
        if (!ok && firstError.isEmpty())
            firstError = ioErrorText(file.errorString());
        return !ok;
    }

    QSaveFile file;
    QString firstError;
};

namespace {

constexpr qint64 kBlockBytes = 1 << 20;

// minizip's file calls on the file the archive is written through.
BackupZip::ArchiveFile* archiveOf(voidpf stream)
{
    return static_cast<BackupZip::ArchiveFile*>(stream);
}

QSaveFile* fileOf(voidpf stream)
{
    return &archiveOf(stream)->file;
}

voidpf ZCALLBACK openFile(voidpf opaque, const void*, int)
{
    return opaque;
}

uLong ZCALLBACK readFile(voidpf, voidpf, void*, uLong)
{
    return 0; // written only
}

// A write the disk cuts short tells no reason: the write of the rest fails
// with the system's.
uLong ZCALLBACK writeFile(voidpf, voidpf stream, const void* bytes, uLong size)
{
    qint64 done = 0;
    while (done < qint64(size)) {
        const qint64 written = fileOf(stream)->write(static_cast<const char*>(bytes) + done, qint64(size) - done);
        if (archiveOf(stream)->failed(written > 0))
            break;
        done += written;
    }
    return uLong(done);
}

ZPOS64_T ZCALLBACK tellFile(voidpf, voidpf stream)
{
    return ZPOS64_T(fileOf(stream)->pos());
}

long ZCALLBACK seekFile(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    QSaveFile* file = fileOf(stream);
    qint64 base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = file->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = file->size();
    return archiveOf(stream)->failed(file->seek(base + qint64(offset))) ? -1 : 0;
}

int ZCALLBACK closeFile(voidpf, voidpf)
{
    return 0; // committed by BackupZip::close
}

int ZCALLBACK fileError(voidpf, voidpf stream)
{
    return fileOf(stream)->error() == QFileDevice::NoError ? 0 : 1;
}

zip_fileinfo entryInfo()
{
    const QDateTime now = QDateTime::currentDateTime();
    zip_fileinfo info{};
    info.tmz_date.tm_sec = uInt(now.time().second());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_mday = uInt(now.date().day());
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_year = uInt(now.date().year());
    return info;
}

} // namespace

BackupZip::BackupZip(const QString& filePath) : m_file(std::make_unique<ArchiveFile>(filePath))
{
    if (const QString refusal = KeptFiles::refusalToWrite(filePath); !refusal.isEmpty()) {
        fail(refusal);
        return;
    }
    // Unbuffered, so that the write that fails is the one that tells why.
    if (!m_file->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(tr("cannot create the file: %1").arg(ioErrorText(m_file->file.errorString())));
        return;
    }
    zlib_filefunc64_def calls{openFile, readFile, writeFile, tellFile, seekFile, closeFile, fileError, m_file.get()};
    m_zip = zipOpen2_64(nullptr, APPEND_STATUS_CREATE, nullptr, &calls);
    if (!m_zip)
        fail(tr("cannot start the archive"));
}

BackupZip::~BackupZip()
{
    if (m_zip)
        zipClose(m_zip, nullptr);
    // Not committed: the file of that name stays as it was.
}

bool BackupZip::addFile(const QString& entryName, QIODevice* device, const Progress& progress)
{
    if (!m_zip || !device)
        return false;
    const bool openedHere = !device->isOpen();
    if (openedHere && !device->open(QIODevice::ReadOnly))
        return false;
    // A device handed over open may stand anywhere, at its end after being written.
    if (!device->isSequential())
        device->seek(0);
    const zip_fileinfo info = entryInfo();
    const int zip64 = device->size() >= 0xffffffffLL ? 1 : 0;
    bool written = zipOpenNewFileInZip64(m_zip, entryName.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         Z_DEFLATED, Z_BEST_SPEED, zip64)
                   == ZIP_OK;
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    qint64 total = 0;
    bool stopped = false;
    bool unread = false;
    while (written) {
        const qint64 read = device->read(block.data(), kBlockBytes);
        if (read <= 0) {
            unread = read < 0;
            written = !unread;
            break;
        }
        written = zipWriteInFileInZip(m_zip, block.data(), unsigned(read)) == ZIP_OK;
        total += read;
        stopped = written && progress && !progress(total);
        written = written && !stopped;
    }
    written = zipCloseFileInZip(m_zip) == ZIP_OK && written;
    if (openedHere)
        device->close();
    if (stopped)
        return fail(tr("stopped"));
    if (written)
        return true;
    if (unread)
        return fail(tr("cannot read the data of \"%1\": %2").arg(entryName, ioErrorText(device->errorString())));
    return fail(tr("writing the archive failed: %1").arg(archiveError()));
}

bool BackupZip::close()
{
    // An entry that failed or was stopped part-way must not reach the archive's name.
    if (!m_zip || !m_error.isEmpty())
        return false;
    const bool finished = zipClose(m_zip, nullptr) == ZIP_OK;
    m_zip = nullptr;
    if (!finished)
        return fail(tr("cannot finish the archive: %1").arg(archiveError()));
    return commitWhole(m_file->file) || fail(tr("writing the archive failed: %1").arg(archiveError()));
}

QString BackupZip::archiveError() const
{
    return m_file->firstError.isEmpty() ? ioErrorText(m_file->file.errorString()) : m_file->firstError;
}

bool BackupZip::fail(const QString& text)
{
    if (m_error.isEmpty())
        m_error = text;
    return false;
}
