#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QString>

#include <cstdint>

class QPainter;
class QRectF;
class QSize;

// Attributes of the well (table wl) with the values derived from them.
struct WellData {
    Q_DECLARE_TR_FUNCTIONS(WellData)
public:
    QString name;
    QString serviceCo;
    QString customer;
    QString field;
    QString pad;
    QString location;
    int32_t northRef = 0; // 0 True, 1 Magnetic, 2 Grid
    double altitude = 0;
    double be = 0;   // total magnetic field
    double dip = 0;
    double decl = 0; // declination, degrees
    double orgNS = 0;
    double orgEW = 0;
    double targetDirection = 0;   // current target's direction, radians
    double azimuthCorrection = 0; // 0 for Magnetic north, else the declination
    QPixmap logoPixmap; // wlLogo; null when the well has none

    static QList<QPair<int, QString>> northReferences();
    static QString northReferenceName(int id);

    QPixmap logo(QSize size) const;
    void drawLogo(QPainter& painter, const QRectF& target) const;
    static QString companyLogoPath();
    static QPixmap logoFromBytes(const QByteArray& bytes);
    static QByteArray logoToBytes(const QPixmap& pixmap);
};
