#pragma once

#include "base/PlotPen.h"

#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>

#include <vector>

class QJsonValue;

// Four numbers stored as the corners of a rectangle, (x1, y1) and (x2, y2),
// kept apart so that they come back exactly as stored.
struct RectCorners {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    QRectF toRect() const { return QRectF(QPointF(x1, y1), QPointF(x2, y2)); }
    static RectCorners fromRect(const QRectF& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }
    bool operator==(const RectCorners&) const = default;
};

// {"x1", "y1", "x2", "y2"}; a missing or non-finite number reads as 0.
RectCorners rectFromJson(const QJsonValue& json);
QJsonObject rectToJson(const RectCorners& corners);

// Where a name label sits: the anchor (x1, y1; (0, 0) for automatic), the angle
// in radians (x2) and distance in pixels (y2) of its top-left corner.
using LabelGeometry = RectCorners;

// The plan and section view's appearance, stored per well as "mwdplot3".
class wpPlotSettings {
public:
    struct Track {
        int id = -1;
        bool visible = true;
        double marker = 2.0; // width of the pen that draws the stations as dots
        QString name;
        PlotPen pen {Qt::black, 2.0, Qt::SolidLine};
        bool labels = false;
        LabelGeometry labelH; // plan
        LabelGeometry labelV; // section

        static Track fromJson(const QJsonValue& json);
        QJsonObject toJson() const;
    };
    struct Target {
        int id = -1;
        LabelGeometry labelH;
        LabelGeometry labelV;

        static Target fromJson(const QJsonValue& json);
        QJsonObject toJson() const;
    };

    RectCorners viewH; // plan: +E/-W across, +N/-S up
    RectCorners viewV; // section: vertical section across, TVD down
    std::vector<Track> tracks;
    std::vector<Target> targets;

    // Anything but an object reads as no settings.
    static wpPlotSettings fromJson(const QJsonValue& json);
    // The stored text; anything but a JSON object reads as no settings.
    static wpPlotSettings fromStoredText(const QByteArray& text);
    QJsonObject toJson() const;

    // The entry of that id; a new one is appended when missing, a track's with
    // the first palette colour no other track uses.
    Track& track(int id);
    Target& target(int id);
    void toggleVisible(int id);
    // Drops the track entries whose id is not listed, keeping the others' order.
    void keepTracks(const QList<int>& ids);
};
