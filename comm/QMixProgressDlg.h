#pragma once

#include "comm/QMixTransfer.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <string>
#include <string_view>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QMixConnection;
class QProgressBar;

// Moves a tool configuration over the tool bus, one small request at a time,
// behind a progress bar: download (mode 0), compare (1) or upload (2). The
// caller shows it (or runs it modally), reads mode(), receivedConfig() and
// mismatchCount() when it has finished (accepted when nothing is pending),
// and deletes it. A tool that stays silent for three requests in a row gets
// an error text with Retry and Ignore.
class QMixProgressDlg : public QDialog {
    Q_OBJECT
public:
    QMixProgressDlg(std::string_view configurationText, int mode, std::string toolId, QWidget* parent = nullptr);
    ~QMixProgressDlg() override;

    static QPointer<QMixProgressDlg> downloadConfig(std::string_view text, std::string toolId, QWidget* parent);
    static QPointer<QMixProgressDlg> compareConfig(std::string_view text, std::string toolId, QWidget* parent);
    static QPointer<QMixProgressDlg> uploadConfig(std::string_view text, std::string toolId, QWidget* parent);

    int mode() const { return transfer.mode(); }
    const QMixValueMap& receivedConfig() const { return transfer.received(); }
    int mismatchCount() const { return transfer.mismatches(); }

    // How long a request waits for its answer (3000 ms), for dialogs made
    // afterwards; tests shorten it.
    static void setReplyTimeout(int milliseconds);
    static constexpr int maxTimeouts = 3;

    // Ends the transfer: leaves the hub and closes a write guard the upload opened.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sendNextRequest();
    void onReceived(const QMixMessage& message);
    void onTimeout();
    void onButtonClicked(QAbstractButton* button);
    void showCommunicationError();
    void hideErrorButtons();
    void closeWriteGuard();

    static inline int replyTimeoutMs = 3000;

    QMixTransfer transfer;
    int timeouts = 0;
    bool guardClosed = false;
    QPointer<QMixConnection> connection;
    QLabel* statusLabel;
    QLabel* messageLabel;
    QProgressBar* progressBar;
    QDialogButtonBox* buttonBox;
    QTimer timer;
};
