#pragma once

#include "comm/LinkClock.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class SerialComboBox;

namespace firmware {

class BurnThread;

// The firmware utility's one window: a port, a firmware file, a log and the
// Start/Break button that runs the burn thread.
class MainDialog : public QDialog {
    Q_OBJECT
public:
    explicit MainDialog(QWidget* parent = nullptr, std::shared_ptr<const LinkClock> clock = steadyLinkClock());
    ~MainDialog() override;

public slots:
    void browse();
    void startOrBreak();
    // Ends the program without asking, breaking a run off (termination signals).
    void closeWithoutQuestion();
    void reject() override;

protected:
    void customEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onFinished();
    void setControlsEnabled(bool enabled);
    // True when no run goes on, or the operator agrees to break it off.
    bool mayClose();
    void appendLine(const QString& html);

    SerialComboBox* m_serial;
    QLineEdit* m_fileName;
    QPushButton* m_browse;
    QLabel* m_state;
    QProgressBar* m_progress;
    QTextEdit* m_log;
    QPushButton* m_start;
    QPushButton* m_close;
    BurnThread* m_thread;
    bool m_running = false;
};

} // namespace firmware
