/*
 * Reads and writes the plan and section view settings as JSON, and finds or adds their per-track
 * and per-target entries by id. Reading repairs whatever it gets, so any input yields a usable
 * object. A missing or non-finite number becomes 0, an unusable pen width or colour falls back to
 * the track default, and a missing id becomes -1. Entries live in vectors, so a reference returned
 * by track() or target() stays valid only until the next append to that vector.
 */
#include "wellpath/gui/wpPlotSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Track colours in the order new tracks take them.
const std::array<QColor, 8> trackPalette = {QColor(0x3E9651), QColor(0x396AB1), QColor(0xDA7C30), QColor(0xCC2529),
                                            QColor(0x535154), QColor(0x6B4C9A), QColor(0x922428), QColor(0x948B3D)};

// Widths beyond this are no plausible pen and would only slow the painting down.
constexpr double WidestPen = 100.0;

// Linear search for the first entry with that id, so later duplicates are never found. The pointer
// points into the vector and is invalidated by a later push_back.
template <class Entry>
Entry* findEntry(std::vector<Entry>& entries, int id)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    return found == entries.end() ? nullptr : &*found;
}

double finiteNumber(const QJsonValue& value)
{
    const double number = value.toDouble(0.0);
    return std::isfinite(number) ? number : 0.0;
}

// Keeps the stored width only from 0 to WidestPen inclusive: 0 and 100 are kept, while -1, 150 or
// NaN give the default.
double penWidth(double stored, double defaultWidth)
{
    return std::isfinite(stored) && stored >= 0.0 && stored <= WidestPen ? stored : defaultWidth;
}

} // namespace

RectCorners rectFromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    return {finiteNumber(object.value(QLatin1String("x1"))), finiteNumber(object.value(QLatin1String("y1"))),
            finiteNumber(object.value(QLatin1String("x2"))), finiteNumber(object.value(QLatin1String("y2")))};
}

QJsonObject rectToJson(const RectCorners& corners)
{
    return {{QLatin1String("x1"), corners.x1},
            {QLatin1String("y1"), corners.y1},
            {QLatin1String("x2"), corners.x2},
            {QLatin1String("y2"), corners.y2}};
}

wpPlotSettings::Track wpPlotSettings::Track::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    Track track;
    // A missing or non-integer id reads as -1.
    track.id = object.value(QLatin1String("id")).toInt(-1);
    track.visible = object.value(QLatin1String("visible")).toBool(true);
    // The dot width is checked like a pen width, so a stored 250 or -3 reads as 2.0.
    track.marker = penWidth(object.value(QLatin1String("marker")).toDouble(2.0), 2.0);
    track.name = object.value(QLatin1String("name")).toString();
    // A default Track supplies the fallback pen (black, 2.0, solid); the palette colour is given
    // only by wpPlotSettings::track when it adds an entry.
    const Track defaults;
    track.pen = PlotPen::fromJson(object.value(QLatin1String("pen")), defaults.pen.color, defaults.pen.width,
                                  defaults.pen.style);
    // A colour PlotPen::fromJson could not make valid is replaced, and a width outside the
    // plausible range gets the default.
    if (!track.pen.color.isValid())
        track.pen.color = defaults.pen.color;
    track.pen.width = penWidth(track.pen.width, defaults.pen.width);
    track.labels = object.value(QLatin1String("labels")).toBool(false);
    // Missing label geometry reads as all zeros, an anchor of (0, 0), which means automatic
    // placement.
    track.labelH = rectFromJson(object.value(QLatin1String("label_h")));
    track.labelV = rectFromJson(object.value(QLatin1String("label_v")));
    return track;
}

QJsonObject wpPlotSettings::Track::toJson() const
{
    return {{QLatin1String("id"), id},
            {QLatin1String("visible"), visible},
            {QLatin1String("marker"), marker},
            {QLatin1String("name"), name},
            {QLatin1String("pen"), pen.toJson()},
            {QLatin1String("labels"), labels},
            {QLatin1String("label_h"), rectToJson(labelH)},
            {QLatin1String("label_v"), rectToJson(labelV)}};
}

wpPlotSettings::Target wpPlotSettings::Target::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    Target target;
    target.id = object.value(QLatin1String("id")).toInt(-1);
    target.labelH = rectFromJson(object.value(QLatin1String("label_h")));
    target.labelV = rectFromJson(object.value(QLatin1String("label_v")));
    return target;
}

QJsonObject wpPlotSettings::Target::toJson() const
{
    return {{QLatin1String("id"), id},
            {QLatin1String("label_h"), rectToJson(labelH)},
            {QLatin1String("label_v"), rectToJson(labelV)}};
}

wpPlotSettings wpPlotSettings::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    wpPlotSettings settings;
    // Entries keep their stored order, and duplicate ids are kept too; a non-array "path" or
    // "target" yields no entries, and a non-object element yields an entry with id -1.
    for (const QJsonValue& track : object.value(QLatin1String("path")).toArray())
        settings.tracks.push_back(Track::fromJson(track));
    for (const QJsonValue& target : object.value(QLatin1String("target")).toArray())
        settings.targets.push_back(Target::fromJson(target));
    // Missing view ranges read as zero rectangles.
    settings.viewH = rectFromJson(object.value(QLatin1String("view_h")));
    settings.viewV = rectFromJson(object.value(QLatin1String("view_v")));
    return settings;
}

wpPlotSettings wpPlotSettings::fromStoredText(const QByteArray& text)
{
    // Broken text, an array or a number: an object without keys, so all defaults.
    return fromJson(QJsonDocument::fromJson(text).object());
}

QJsonObject wpPlotSettings::toJson() const
{
    QJsonArray path;
    for (const Track& track : tracks)
        path.append(track.toJson());
    QJsonArray target;
    for (const Target& entry : targets)
        target.append(entry.toJson());
    return {{QLatin1String("path"), path},
            {QLatin1String("target"), target},
            {QLatin1String("view_h"), rectToJson(viewH)},
            {QLatin1String("view_v"), rectToJson(viewV)}};
}

wpPlotSettings::Track& wpPlotSettings::track(int id)
{
    if (Track* found = findEntry(tracks, id))
        return *found;
    Track added;
    added.id = id;
    // Picks the first palette colour that no existing track's pen uses, compared by QColor
    // equality. If the tracks use the first and third colours, the new track gets the second; with
    // all eight taken it is black.
    const auto unused = std::find_if(trackPalette.begin(), trackPalette.end(), [this](const QColor& colour) {
        return std::none_of(tracks.begin(), tracks.end(), [&](const Track& t) { return t.pen.color == colour; });
    });
    added.pen.color = unused == trackPalette.end() ? QColor(Qt::black) : *unused;
    // push_back may reallocate, which invalidates references returned earlier for other tracks.
    tracks.push_back(added);
    return tracks.back();
}

wpPlotSettings::Target& wpPlotSettings::target(int id)
{
    if (Target* found = findEntry(targets, id))
        return *found;
    Target added;
    added.id = id;
    targets.push_back(added);
    return targets.back();
}

void wpPlotSettings::toggleVisible(int id)
{
    // An unknown id is ignored rather than added, unlike track().
    if (Track* found = findEntry(tracks, id))
        found->visible = !found->visible;
}

void wpPlotSettings::keepTracks(const QList<int>& ids)
{
    // Only tracks are pruned; target entries stay whatever the ids.
    std::erase_if(tracks, [&](const Track& t) { return !ids.contains(t.id); });
}
