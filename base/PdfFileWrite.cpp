#include "base/PdfFileWrite.h"

#include "base/WholeFileWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QPdfWriter>

namespace {

bool endsAsFinishedPdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qMax<qint64>(0, file.size() - 16)))
        return false;
    return file.readAll().trimmed().endsWith("%%EOF");
}

// Hands the writer's bytes to the file whole. A write the disk cuts short
// comes back from QFile as done, without a reason, and the writer does not
// look at the count; the attempt at the rest names the reason ("No space left
// on device"), which the first failed write keeps.
class WholeWrites : public QIODevice {
public:
    explicit WholeWrites(QFileDevice& file) : m_file(file) { open(QIODevice::WriteOnly); }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        for (qint64 done = 0; done < size && !m_failed;) {
            const qint64 written = m_file.write(data + done, size - done);
            if (written > 0) {
                done += written;
                continue;
            }
            // A flush of the file's buffer that the disk cut short names no reason either.
            m_file.flush();
            setErrorString(m_file.errorString());
            m_failed = true;
        }
        return m_failed ? -1 : size;
    }

private:
    QFileDevice& m_file;
    bool m_failed = false;
};

bool paintInto(QIODevice& device, const std::function<bool(QPdfWriter&)>& paint)
{
    QPdfWriter writer(&device);
    return paint(writer);
}

void setError(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
}

} // namespace

bool writePdfFile(const QString& path, const std::function<bool(QPdfWriter&)>& paint, QString* error)
{
    ScratchFile scratch(path);
    QFile file(scratch.path());
    if (scratch.path().isEmpty()) {
        setError(error, scratch.errorString());
        return false;
    }
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    WholeWrites whole(file);
    const bool painted = paintInto(whole, paint);
    if (whole.failed()) {
        setError(error, whole.errorString());
        return false;
    }
    // Asked before close, which forgets an earlier failed write once its own flush succeeds.
    if (!flushedWhole(file) || file.error() != QFileDevice::NoError) {
        setError(error, file.errorString());
        return false;
    }
    file.close();
    if (!painted || !endsAsFinishedPdf(scratch.path())) {
        setError(error, QCoreApplication::translate("PdfFileWrite", "The PDF could not be finished."));
        return false;
    }
    return scratch.replaceTarget(error);
}
