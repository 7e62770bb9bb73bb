#include "logs/LwdPlotList.h"

#include "project/MwdDatabase.h"
#include "project/MwdWell.h"
#include "project/MwdWellConfig.h"

#include <QCborValue>
#include <QJsonValue>

#include <optional>

namespace lwdplots {

namespace {

constexpr char ConfigKey[] = "lwdplot2";

// The plots of one well that the project file refused, kept for as long as the program runs.
struct Pending {
    QString file;
    int wellId = -1;
    QJsonArray plots;
};

std::optional<Pending>& refused()
{
    static std::optional<Pending> plots;
    return plots;
}

} // namespace

QJsonArray fromCbor(const QByteArray& bytes)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError)
        return {};
    return value.toJsonValue().toArray();
}

QByteArray toCbor(const QJsonArray& plots)
{
    return QCborValue::fromJsonValue(plots).toCbor();
}

QJsonArray read()
{
    if (pending())
        return refused()->plots;
    return fromCbor(MwdWellConfig::instance()->value(ConfigKey).toByteArray());
}

bool pending()
{
    const std::optional<Pending>& plots = refused();
    return plots && plots->wellId == MwdWell::instance()->id() && plots->file == MwdDatabase::instance()->fileName();
}

bool store(const QJsonArray& plots, QString* error)
{
    if (MwdWellConfig::instance()->setValue(ConfigKey, toCbor(plots), error)) {
        refused().reset();
        return true;
    }
    refused() = Pending{MwdDatabase::instance()->fileName(), MwdWell::instance()->id(), plots};
    return false;
}

} // namespace lwdplots
