#pragma once

#include "comm/BiuConnectable.h"
#include "comm/BiuFrame.h"

#include <QDialog>

#include <cstdint>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;

// "Communication test": sends the identity request to one unit of the
// receiver box, waits for its answer, and counts per pass of 100 requests how
// many went unanswered; with Loop on the passes repeat until Stop.
class ToolLinkTestDlg : public QDialog, public BiuConnectable {
    Q_OBJECT
public:
    static constexpr uint32_t requestsPerPass = 100;

    Q_INVOKABLE explicit ToolLinkTestDlg(QWidget* parent = nullptr, Biu03Connection* link = BiuConnectable::sessionLink());

    // How long each request waits for its answer; 300 ms by default.
    void setReplyTimeout(int ms);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showDeviceNames();
    void buildForm();
    void onStartStop();
    void onPacket(const ZezozeMessage& frame);
    void onTimeout();
    void onButtonClicked(QAbstractButton* button);
    void setRunning(bool on);
    void showStatus();
    void tick();

    uint32_t errors = 0;
    uint32_t count = 0;
    uint32_t pass = 1;
    uint8_t device = 0;
    bool running = false;
    QTimer* timer;

    QComboBox* cbDevice;
    QProgressBar* pb;
    QTextEdit* log;
    QPushButton* btnStartStop;
    QCheckBox* cbLoop;
    QDialogButtonBox* buttonBox;
};
