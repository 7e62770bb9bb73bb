#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <utility>

// Descriptor of one table column, stored as JSON in track.trackCols.
struct MwdParam {
    // Far more than a double carries; more would make every shown value needlessly long.
    static constexpr int32_t MaxDecimals = 99;

    QString name;
    QString las_name;
    QString las_unit;
    QString desc;
    int32_t decimals = 2;
    uint32_t color = 0; // ARGB
    int32_t track = -1;

    MwdParam() = default;
    // Takes the column from the variable catalogue when it knows the name or LAS mnemonic.
    explicit MwdParam(const QString& nameOrLas);
    // The catalogue's column for a variable name or LAS mnemonic (case ignored); none when unknown.
    static std::optional<MwdParam> fromCatalog(const QString& nameOrLas);

    static MwdParam fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    // The colour is not compared.
    bool operator==(const MwdParam& other) const;
};

// Whether two names name one column. Case is ignored for A to Z alone, the
// folding by which the import makes names unique: "GR" and "gr" are one
// column, "ГК" and "гк" two, each found by its own name.
bool sameColumnName(QStringView a, QStringView b);

// The first two places in the list whose names name one column (sameColumnName):
// the earlier place first; none when every name is a column of its own.
std::optional<std::pair<qsizetype, qsizetype>> firstColumnTwins(const QList<MwdParam>& columns);
