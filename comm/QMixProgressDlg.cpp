/*
 * Drives a QMixTransfer from a dialog: showing it sends the first request, each reply the transfer
 * accepts triggers the next request, and the single-shot timer asks again after a silence. Every
 * outgoing text goes through qmixSend to the transfer's address. After maxTimeouts silences in a
 * row, or a stalled handshake, the error text with Retry and Ignore waits for the operator. done()
 * stops the timer, detaches the connection and sends the write-guard close once.
 */
#include "comm/QMixProgressDlg.h"

#include "comm/QMixContext.h"
#include "comm/QMixWriteGuard.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString titleOf(int mode)
{
    switch (mode) {
    case QMixTransfer::Download: return QMixProgressDlg::tr("Download Configuration");
    case QMixTransfer::Compare: return QMixProgressDlg::tr("Compare Configurations");
    default: return QMixProgressDlg::tr("Upload Configuration");
    }
}

} // namespace

QMixProgressDlg::QMixProgressDlg(std::string_view configurationText, int mode, std::string toolId, QWidget* parent)
    : QDialog(parent)
    , transfer(configurationText, mode, std::move(toolId), qmixWriteGuardNumber())
    , connection(new QMixConnection(this))
    , statusLabel(new QLabel(this))
    , messageLabel(new QLabel(this))
    , progressBar(new QProgressBar(this))
    , buttonBox(new QDialogButtonBox(QDialogButtonBox::Retry | QDialogButtonBox::Ignore | QDialogButtonBox::Cancel,
                                     Qt::Horizontal, this))
{
    // Any mode other than Download or Compare gets the Upload title.
    setWindowTitle(titleOf(mode));
    setMinimumSize(300, 100);
    statusLabel->setAlignment(Qt::AlignCenter);
    // Only Upload says storing; Download and Compare both show the retrieving text.
    statusLabel->setText(mode == QMixTransfer::Upload ? tr("Storing Configuration to the Tool...")
                                                      : tr("Retrieving Configuration from the Tool..."));
    // The bar counts completed items: with totalCount 10 and pendingCount 4, the value set after a
    // request is 10 - 4 = 6.
    progressBar->setRange(0, int(transfer.totalCount()));
    hideErrorButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statusLabel);
    layout->addWidget(messageLabel);
    layout->addWidget(progressBar);
    layout->addWidget(buttonBox);

    timer.setSingleShot(true);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &QMixProgressDlg::onButtonClicked);
    connect(&timer, &QTimer::timeout, this, &QMixProgressDlg::onTimeout);
    connect(connection, &QMixConnection::received, this, &QMixProgressDlg::onReceived);
}

// A dialog deleted without finishing (its parent went) still closes the guard.
QMixProgressDlg::~QMixProgressDlg()
{
    closeWriteGuard();
}

QPointer<QMixProgressDlg> QMixProgressDlg::downloadConfig(std::string_view text, std::string toolId, QWidget* parent)
{
    return new QMixProgressDlg(text, QMixTransfer::Download, std::move(toolId), parent);
}

QPointer<QMixProgressDlg> QMixProgressDlg::compareConfig(std::string_view text, std::string toolId, QWidget* parent)
{
    return new QMixProgressDlg(text, QMixTransfer::Compare, std::move(toolId), parent);
}

QPointer<QMixProgressDlg> QMixProgressDlg::uploadConfig(std::string_view text, std::string toolId, QWidget* parent)
{
    return new QMixProgressDlg(text, QMixTransfer::Upload, std::move(toolId), parent);
}

void QMixProgressDlg::setReplyTimeout(int milliseconds)
{
    replyTimeoutMs = milliseconds;
}

void QMixProgressDlg::done(int result)
{
    timer.stop();
    // A late reply must not finish the dialog a second time.
    if (connection) {
        connection->disconnect(this);
        // deleteLater rather than delete, because done can run inside the connection's own
        // received signal, through onReceived and sendNextRequest.
        connection->deleteLater();
    }
    closeWriteGuard();
    QDialog::done(result);
}

void QMixProgressDlg::closeWriteGuard()
{
    // guardClosed makes the close message go out at most once, although done and the destructor
    // both call this.
    if (!transfer.guardOpened() || guardClosed)
        return;
    guardClosed = true;
    qmixSend(transfer.address(), std::string(qmixWriteGuardClose));
}

void QMixProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Requests start on showing, not on construction, so a dialog that is built but never shown
    // sends nothing.
    sendNextRequest();
}

void QMixProgressDlg::sendNextRequest()
{
    timer.stop();
    if (transfer.finished()) {
        done(Accepted);
        return;
    }
    const QMixTransfer::Request request = transfer.nextRequest();
    if (request.notice == QMixTransfer::TurningOffFlow)
        messageLabel->setText(tr("<b>Please wait. Turning off flow in the Tool...</b>"));
    else if (request.notice == QMixTransfer::ClearNotice)
        messageLabel->clear();
    qmixSend(transfer.address(), request.text);
    timer.start(replyTimeoutMs);
    progressBar->setValue(progressBar->maximum() - int(transfer.pendingCount()));
}

void QMixProgressDlg::onReceived(const QMixMessage& message)
{
    // A message the transfer does not take as its reply is ignored and leaves the running timer
    // alone.
    if (transfer.takeReply(message) == 0)
        return;
    timeouts = 0;
    if (transfer.handshakeStalled()) {
        // The timer stops so no timeout asks again while the error buttons wait.
        timer.stop();
        showCommunicationError();
        return;
    }
    sendNextRequest();
}

void QMixProgressDlg::onTimeout()
{
    // With maxTimeouts 3, the first and second timeouts ask again and the third shows the error;
    // nothing rearms the single-shot timer then.
    if (++timeouts < maxTimeouts)
        sendNextRequest();
    else
        showCommunicationError();
}

void QMixProgressDlg::showCommunicationError()
{
    messageLabel->setText(tr("<b>Error:</b> Tool is not communicating with receiver"));
    buttonBox->button(QDialogButtonBox::Retry)->show();
    buttonBox->button(QDialogButtonBox::Ignore)->show();
    raise();
    activateWindow();
}

void QMixProgressDlg::hideErrorButtons()
{
    buttonBox->button(QDialogButtonBox::Retry)->hide();
    buttonBox->button(QDialogButtonBox::Ignore)->hide();
}

void QMixProgressDlg::onButtonClicked(QAbstractButton* button)
{
    const QDialogButtonBox::StandardButton which = buttonBox->standardButton(button);
    if (which == QDialogButtonBox::Cancel) {
        done(Rejected);
        return;
    }
    messageLabel->clear();
    hideErrorButtons();
    if (which == QDialogButtonBox::Ignore)
        transfer.skipFirstPending();
    if (transfer.finished()) {
        done(Accepted);
        return;
    }
    // Both counters restart, so Retry or Ignore gives the tool three fresh tries.
    timeouts = 0;
    transfer.restartHandshakeCount();
    sendNextRequest();
}
