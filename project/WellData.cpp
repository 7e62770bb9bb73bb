/*
 * Gives the well's north references their translated names and supplies its logo, both as a pixmap
 * bounded by a size and drawn into a rectangle. A logo stored with the well takes precedence;
 * without one, the company SVG beside the executable is rendered, and nothing when that file is
 * not installed. The stored logo travels as bytes holding a serialized QImage, converted both ways
 * here.
 */
#include "project/WellData.h"

#include <QDataStream>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Most machines have no company logo installed: a renderer asked to open the
// missing file would warn on every page painted.
void loadCompanyLogo(QSvgRenderer& svg)
{
    const QString path = WellData::companyLogoPath();
    if (QFileInfo::exists(path))
        svg.load(path);
}

} // namespace

QList<QPair<int, QString>> WellData::northReferences()
{
    // Ids 0 to 2, the values northRef holds, each paired with its name.
    return {{0, northReferenceName(0)}, {1, northReferenceName(1)}, {2, northReferenceName(2)}};
}

QString WellData::northReferenceName(int id)
{
    switch (id) {
    case 0:
        return tr("True", "azimuth");
    case 1:
        return tr("Magnetic", "azimuth");
    case 2:
        return tr("Grid", "azimuth");
    default:
        return tr("Unknown", "azimuth");
    }
}

QPixmap WellData::logo(QSize size) const
{
    if (!logoPixmap.isNull()) {
        // A stored logo that already fits is returned at its own size; a larger one is shrunk
        // keeping its aspect, never enlarged.
        if (logoPixmap.width() <= size.width() && logoPixmap.height() <= size.height())
            return logoPixmap;
        return logoPixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QSvgRenderer svg;
    loadCompanyLogo(svg);
    QSize pixmapSize = svg.defaultSize();
    // The SVG is likewise only shrunk: a 400x100 default in a 200x200 bound becomes 200x50.
    if (pixmapSize.width() > size.width() || pixmapSize.height() > size.height())
        pixmapSize.scale(size, Qt::KeepAspectRatio);
    if (pixmapSize.isEmpty()) // no company logo installed
        return {};
    QPixmap pixmap(pixmapSize);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    svg.render(&painter);
    return pixmap;
}

void WellData::drawLogo(QPainter& painter, const QRectF& target) const
{
    QSvgRenderer svg;
    if (logoPixmap.isNull())
        loadCompanyLogo(svg);
    const QSizeF source = logoPixmap.isNull() ? QSizeF(svg.defaultSize()) : QSizeF(logoPixmap.size());
    QRectF rect(QPointF(0, 0), source);
    if (target.isValid() && !source.isEmpty()) {
        // Scales by the tighter ratio and centres vertically, keeping the left edge: a 200x50
        // source in a 100x40 target at (10,20) gets factor 0.5, size 100x25, top 27.5.
        const double factor = std::min(target.height() / source.height(), target.width() / source.width());
        const QSizeF scaled = source * factor;
        rect = QRectF(QPointF(target.left(), target.top() + (target.height() - scaled.height()) / 2), scaled);
    }
    if (logoPixmap.isNull())
        svg.render(&painter, rect);
    else
        painter.drawPixmap(rect, logoPixmap, QRectF(logoPixmap.rect()));
}

QString WellData::companyLogoPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/assets/company_logo.svg");
}

QPixmap WellData::logoFromBytes(const QByteArray& bytes)
{
    if (bytes.size() < 2)
        return {};
    QDataStream stream(bytes);
    QImage image;
    stream >> image;
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QByteArray WellData::logoToBytes(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << image;
    return bytes;
}
