#pragma once

#include "comm/QMixToken.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <memory>
#include <string>

class CalendarClock;
class LinkClock;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class TensorClbModelDlg;
class ToolDpTestGraphView;
struct QMixMessage;

// "Diagnostic Tests": polls the directional probe over the tool bus, shows its
// identity, flow switch, batteries, tool-face offset and clock, switches its
// options, and with "Acquire Sensor Data" plots its raw sensor samples.
class ToolDpTestDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int waitingIntervalMs = 700;
    static constexpr int silenceLimitMs = 5000;
    static constexpr int clockToleranceSeconds = 30;
    static constexpr int resumeAfterCoefficientsMs = 1000;

    explicit ToolDpTestDlg(QWidget* parent = nullptr);
    ~ToolDpTestDlg() override;

    // The clocks of the silence rule and of the tool's clock; the system's by default.
    void setClocks(std::shared_ptr<const CalendarClock> calendar, std::shared_ptr<const LinkClock> monotonic);

    // The graph view's value: station ids 0 to 30, 259 the gamma reading; else absent.
    double value(unsigned id) const;

    static std::string informationRequest();
    static std::string statusRequest();
    static std::string sensorRequest();

    QTimer* pollTimer() const { return m_pollTimer; }
    ToolDpTestGraphView* graphView() const { return m_graph; }
    TensorClbModelDlg* coefficientsDialog() const;

signals:
    void changed();

public slots:
    void onPollTimer();
    void onMessageReceived(const QMixMessage& message);
    void toggleInverseFlow();
    void toggleBattery2();
    void setToolFaceToZero();
    void setToolTime();
    void openSensorCoefficients();

private:
    void buildForm();
    void sendNextRequest();
    bool send(const std::string& text);
    void processReply(std::string_view text);
    void processSample(const QMixTokenList& tokens);
    void processStatus(const QMixTokenList& tokens);
    void showVersion(const QMixToken& token);
    void showManufacturer();
    void showSwitch(QToolButton* button, const QMixToken& token);
    void showToolFaceOffset(const QMixToken& token);
    void showToolTime(const QMixToken& token);
    void toggleSwitch(QToolButton* button, const char* assignment);
    void resetDisplay();
    void resumePolling();
    bool probeSilent() const;

    QLabel* m_flowState;
    QToolButton* m_inverseFlow;
    QLabel* m_voltage;
    QToolButton* m_battery2;
    QLabel* m_tfoIcon;
    QLabel* m_tfo;
    QLabel* m_daoIcon;
    QLabel* m_dao;
    QLineEdit* m_time;
    QToolButton* m_setTime;
    QLineEdit* m_calibration;
    QToolButton* m_openCoefficients;
    QLineEdit* m_serial;
    QLineEdit* m_manufacturerField;
    QLineEdit* m_version;
    QToolButton* m_zeroToolFace;
    QCheckBox* m_acquire;
    QIcon m_noIcon;
    QIcon m_warningIcon;
    ToolDpTestGraphView* m_graph;
    QPointer<QTimer> m_pollTimer;
    int m_step = 0;
    int m_pollIntervalMs = 1000;
    int64_t m_lastMessageNs = -1; // -1: nothing from the probe yet
    QString m_manufacturer;
    QString m_manufacturing;
    QPointer<TensorClbModelDlg> m_coefficients;
    std::shared_ptr<const CalendarClock> m_calendar;
    std::shared_ptr<const LinkClock> m_monotonic;
};
