#include "base/BackupZip.h"

#include <QIODevice>
#include <QtGui/private/qzipwriter_p.h>

BackupZip::BackupZip(const QString& filePath)
    : writer(std::make_unique<QZipWriter>(filePath, QIODevice::WriteOnly))
{
    writer->setCompressionPolicy(QZipWriter::AutoCompress);
}

BackupZip::~BackupZip() = default;

bool BackupZip::addFile(const QString& entryName, QIODevice* device)
{
    if (!device || writer->status() != QZipWriter::NoError)
        return false;
    // QZipWriter would open a closed device itself but cannot tell us it failed.
    const bool openedHere = !device->isOpen();
    if (openedHere && !device->open(QIODevice::ReadOnly))
        return false;
    // A device handed over open may stand anywhere, at its end after being written.
    if (!device->isSequential())
        device->seek(0);
    writer->addFile(entryName, device);
    if (openedHere)
        device->close();
    return writer->status() == QZipWriter::NoError;
}

bool BackupZip::close()
{
    writer->close();
    return writer->status() == QZipWriter::NoError;
}
