#pragma once

#include <QJsonObject>
#include <QJsonValue>

namespace las {

// What the LAS writer adds around the data; kept in the user setting "las"
// as compact JSON and read afresh on every write.
struct LasExportOptions {
    bool comments = true;      // banner, column headings and column titles
    bool invert_tvdss = false; // TVDSS written as TVD - elevation
    bool lf_eof = false;       // one more line end after the last row

    // A JSON object supplies the options, each missing key its default; anything else gives all defaults.
    static LasExportOptions fromJson(const QJsonValue& json);
    QJsonObject toJson() const;

    static LasExportOptions fromSetting();
    void toSetting() const;
};

} // namespace las
