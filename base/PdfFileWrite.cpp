/*
 * Writes a PDF through a scratch file and a wrapper that records failed writes. Four checks are
 * made in turn before the target is replaced: the wrapper's failure, the flush, the painter's own
 * result and the file's final marker.
 */
#include "base/PdfFileWrite.h"

#include "base/WholeFileWrite.h"
#include "base/IoErrorText.h"

#include <QCoreApplication>
#include <QFile>
#include <QPdfWriter>

namespace {

// Reads only the last 16 bytes, or all of a shorter file, and ignores trailing whitespace before
// looking for the marker.
bool endsAsFinishedPdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qMax<qint64>(0, file.size() - 16)))
        return false;
    return file.readAll().trimmed().endsWith("%%EOF");
}

// The writer lives only for this call, so it is gone before the wrapper's failures and the flush
// are checked.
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
        setError(error, ioErrorText(file.errorString()));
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
        setError(error, ioErrorText(file.errorString()));
        return false;
    }
    file.close();
    if (!painted || !endsAsFinishedPdf(scratch.path())) {
        setError(error, QCoreApplication::translate("PdfFileWrite", "The PDF could not be finished."));
        return false;
    }
    return scratch.replaceTarget(error);
}
