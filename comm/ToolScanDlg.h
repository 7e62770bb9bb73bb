#pragma once

#include "comm/BiuConnectable.h"
#include "comm/BiuDevices.h"
#include "comm/BiuFrame.h"
#include "comm/QMixMessage.h"
#include "comm/ToolBusDirectory.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class QDialogButtonBox;
class QTextEdit;
class QTimer;
struct QMixTokenList;

// One request of the scan: a receiver-box unit ('N', '@', 'M') asked for its
// version, or (unit 0) a text to a tool-bus identity, which may hold wildcards.
struct ScanRequest {
    uint8_t unit = 0;
    std::string id;
    std::string text;
};

// One device of the report; id is the answering identity of a tool-bus device.
struct ScanEntry {
    uint8_t unit = 0;
    std::string id;
    QString title;   // HTML
    QString text;    // HTML
};

// How long the scan waits for each kind of answer.
struct ToolScanTimings {
    int interfaceBlockMs = 40;
    int otherUnitMs = 100;
    int toolMs = 400;
    int anyToolMs = 800;   // a request to an identity with wildcards
    int closeDelayMs = 1000;
};

// "Diagnostics": asks the receiver box's units and the tools on the tool bus
// for their versions and serial numbers, reports them, and records the units
// in the link's device map. The scan starts at construction.
class ToolScanDlg : public QDialog, public BiuConnectable {
    Q_OBJECT
public:
    // The directory must outlive the dialog.
    explicit ToolScanDlg(const ToolBusDirectory& tools, QWidget* parent = nullptr,
                         Biu03Connection* link = BiuConnectable::sessionLink());

    // The waits of scans started from now on (tests shorten or lengthen them).
    static void setTimings(const ToolScanTimings& timings) { standardTimings = timings; }

    void startScan();
    bool isScanning() const { return !pending.empty(); }
    const std::vector<ScanEntry>& scanEntries() const { return entries; }

    // Close the dialog shortly after the scan has ended; set by the opener.
    bool autoClose = false;

signals:
    // The link's device map changed.
    void deviceDetected();
    void errorMessage(QString text);

private:
    void nextStep();
    void onTimeout();
    void onBiuPacket(const ZezozeMessage& frame);
    void onQMixReceived(const QMixMessage& message);
    void takeIdentity(ScanEntry& entry, const std::vector<std::string>& names, const QMixTokenList& tokens);
    void takeNewDevice(const std::string& source, const std::optional<ToolBusDirectory::Tool>& tool,
                       const std::string& version);
    bool isPending(uint8_t unit) const;
    void recordDevice(uint8_t unit, const BiuVersion& version);
    void setEntryText(uint8_t unit, const QString& text);
    void renderReport();

    static inline ToolScanTimings standardTimings;

    const ToolBusDirectory& tools;
    const ToolScanTimings timings;
    const std::string ownId = "WCom01";
    QTimer* timer;
    QTimer* closeTimer;
    QTextEdit* report;
    QDialogButtonBox* buttons;
    std::string probeVersion;
    std::deque<ScanRequest> pending;
    int retries = 0;
    std::vector<ScanEntry> entries;
};
