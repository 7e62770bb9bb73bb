#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QCoreApplication>
#include <QString>

#include <map>
#include <string>
#include <string_view>

namespace memutil {

// The tool whose memory is read: its kind (which bus node holds the recorder
// and which item names it answers to), its versions and serial number, and
// its recorder's version.
struct ToolInfo {
    Q_DECLARE_TR_FUNCTIONS(ToolInfo)

public:
    // Tool types 0 to 4 and their translated names, in type order.
    static std::map<int, QString> typeNames();
    static bool isKnownType(int type);

    // Types 0 to 4 also set the addressing; any other value only the type.
    void setRecorderType(int recorderType);
    void setVersion(const QString& version, const QString& asw);
    void setRecorderVersion(std::string text);

    // The recorder's bus node: the first six characters of the address.
    std::string_view recorderNode() const;

    void fromCbor(const QCborValue& value);
    QCborMap toCbor() const;

    int type = 0;
    QString mpu_version;
    QString mpu_asw;
    QString tool_serial;
    std::string rcdr_version;
    std::string recorderItem;
    std::string address;
    std::string serialKey;
    bool compactRecorder = false;
    // 1.02 until a tool or a project file tells otherwise.
    double recorderVersion = 1.02;
};

// The number in a recorder version text ("v1.05 beta" gives 1.05); 1.0 without one.
double recorderVersionNumber(std::string_view text);

} // namespace memutil
