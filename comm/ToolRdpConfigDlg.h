#pragma once

#include "comm/BiuConnectable.h"

#include <QDialog>
#include <QTime>

#include <functional>

class QSlider;

// "Remote display config": commands to the rig-floor remote display and the
// depth-logging unit, each sent at once when its control is used (or refused
// and told without an open line), and the choice of survey values passed on
// to the display. It reads nothing back.
class ToolRdpConfigDlg : public QDialog, public BiuConnectable {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ToolRdpConfigDlg(QWidget* parent = nullptr, Biu03Connection* link = BiuConnectable::sessionLink());

    // The time "Set device clock" sends; the local time of day by default.
    void setClock(std::function<QTime()> clock) { this->clock = std::move(clock); }

private:
    QWidget* createBrightnessGroup();
    QWidget* createEncoderGroup();
    QLayout* createOptionsRow();
    void sendText(const std::string& text);
    void tellIfNotSent(bool sent);
    void setDeviceClock();
    void askToolface();

    QSlider* brightness;
    std::function<QTime()> clock = [] { return QTime::currentTime(); };
};
