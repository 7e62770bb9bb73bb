#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

class QFileDevice;
class QSaveFile;

// Writes a file whole or not at all: through QSaveFile, so that a write that
// fails (a full disk) leaves an earlier file byte for byte as it was. A device
// or pipe is written straight, since the rename would replace it by a plain file.
// write fills the opened device and says whether it could. False, with the
// system's reason in *error when given, when anything failed. None of these
// writes a file the program keeps open (KeptFiles): refused, nothing is written.
bool writeWholeFile(const QString& path, const std::function<bool(QFileDevice&)>& write, QString* error = nullptr,
                    QIODevice::OpenMode mode = QIODevice::WriteOnly);
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                    QIODevice::OpenMode mode = QIODevice::WriteOnly);
// Adds bytes at the end of a file, all of them or none: a write the disk cuts
// short is cut off again, so that the file ends as it did and the next append
// starts where this one would have. False, with the system's reason in *error
// when given, when they could not all be written.
bool appendWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same, with the bytes made only once the file is open: a file that will
// not open costs no formatting.
bool appendWhole(const QString& path, const std::function<QByteArray()>& makeBytes, QString* error = nullptr);
// Puts what was written to the file in place; false, the old file kept, when
// any of it did not reach the disk (QSaveFile::commit alone takes a write the
// disk cut short for done).
bool commitWhole(QSaveFile& file);
// True when everything written to the file reached the disk; otherwise false,
// with the system's reason in the file's errorString().
bool flushedWhole(QFileDevice& file);

// Hands what a writer that does not look at the count (a QTextStream, a
// QPdfWriter) writes to the file whole. A write the disk cuts short comes back
// from the file as done, without a reason; this device tries the rest, and the
// first failed write keeps the system's reason ("No space left on device") as
// its errorString(). Every write after a failure fails.
class WholeWrites : public QIODevice {
public:
    explicit WholeWrites(QFileDevice& file);
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QFileDevice& m_file;
    bool m_failed = false;
};

// For a file that a library writes itself (a PDF, a workbook): a scratch file
// beside the target, on the same disk, put over the target by replaceTarget only
// once the caller has checked that it is complete. Until then the old file stays
// untouched, and the scratch goes away with this object.
class ScratchFile {
public:
    explicit ScratchFile(const QString& target);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Empty when the folder takes no new file; errorString() says why.
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }
    // False, with the system's reason in *error when given, when the rename failed.
    bool replaceTarget(QString* error = nullptr);

private:
    QString m_target;
    QString m_path;
    QString m_error;
};
