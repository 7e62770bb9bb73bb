// The main window's control of the receiver link and its status indicators.
#include "app/vMainWnd.h"

#include "app/Logger.h"
#include "base/ModalWaits.h"
#include "base/Settings.h"
#include "base/Theme.h"
#include "base/WindowOpening.h"
#include "app/vMainWndClass.h"
#include "comm/Biu03Connection.h"
#include "comm/BiuDevices.h"
#include "comm/SerialSettingsDlg.h"
#include "comm/ToolScanDlg.h"
#include "decoder/DecoderCommand.h"
#include "decoder/PressureDecoder.h"
#include "downhole/RegistryBusDirectory.h"
#include "session/SessionManager.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QPointer>

namespace {

QString linkPort()
{
    // The receiver's port is stored under "BUI/device", with COM1 when no value has been stored.
    return settingValue("BUI/device", QStringLiteral("COM1")).toString();
}

} // namespace

Biu03Connection* vMainWnd::link() const
{
    // Valid only once the session manager exists: openDatabase creates it.
    return SessionManager::instance()->biuConnection();
}

void vMainWnd::toggleConnection()
{
    Biu03Connection* biu = link();
    // The port is read at each start, so a port changed in the settings applies at the next
    // connect.
    if (!biu->isRunning())
        biu->start(linkPort());
    else
        biu->stop();
}

void vMainWnd::serialSettings()
{
    ModalDialog dialog(new SerialSettingsDlg(this, linkPort()));
    // The port is saved only when the dialog was accepted.
    if (dialog.accepted())
        setSettingValue("BUI/device", dialog->port());
    if (!dialog.gone())
        updateConnectionStatus();
}

void vMainWnd::updateConnectionStatus()
{
    const Biu03Connection* biu = link();
    const bool running = biu->isRunning();
    const ThemeRecord& theme = isDarkTheme();
    // When the link is stopped, the port is shown colored for the current theme.
    portLabel->setText(running ? linkPort() : coloredText(theme, linkPort()));
    // Reset until updatePumpStatus reports the pumps.
    pumpsLabel->setText(QStringLiteral("P---"));
    ui->actionSerialConfig->setEnabled(!running);
    showConnectionToggle(running);
    const BiuDeviceMap& devices = biu->devices();
    // The remote display is fed only while the link runs and a remote display device has reported
    // its version.
    remoteDisplayEnabled = running && rdpVersion(devices).has_value();
    const bool sampler = running && psbVersion(devices).has_value();
    ui->actionPsbSample->setEnabled(sampler);
    // Pulse testing also needs a dp device besides the sampler.
    ui->actionPsbTest->setEnabled(sampler && dpVersion(devices).has_value());
    const uint8_t mode = biu->modeFlags();
    // The check marks follow the link's mode flags, not the last click.
    ui->actionPsbSample->setChecked(mode & Biu03Connection::SamplingMode);
    ui->actionPsbTest->setChecked(mode & Biu03Connection::PulseTestMode);
}

void vMainWnd::showConnectionToggle(bool running)
{
    ui->actionSerialToggle->setText(running ? tr("&Disconnect") : tr("&Connect"));
    ui->actionSerialToggle->setIcon(
        QIcon(running ? QStringLiteral(":icons/link-disconnect.png") : QStringLiteral(":icons/link-connect.png")));
}

void vMainWnd::onLinkStateChanged(bool connected, const QString& text)
{
    if (connected) {
        if (!text.isEmpty())
            logger->info(tr("Connected to %1").arg(text));
        // Each connect opens the tool scan, set to close once the scan ends.
        showToolScanDlg(true);
    } else if (!text.isEmpty()) {
        logger->error(text);
    }
    updateConnectionStatus();
}

QWidget* vMainWnd::showToolScanDlg(bool closeAfterScan)
{
    auto* dialog = showSingleWindow<ToolScanDlg>([this] {
        auto* scan = new ToolScanDlg(tool::registryBusDirectory());
        connect(scan, &ToolScanDlg::deviceDetected, this, &vMainWnd::updateConnectionStatus);
        connect(scan, &ToolScanDlg::errorMessage, this, [this](const QString& text) { logger->error(text); });
        return scan;
    });
    // Set on every call, including on a dialog that was already shown.
    dialog->autoClose = closeAfterScan;
    return dialog;
}

void vMainWnd::toggleSampling()
{
    toggleLinkMode(Biu03Connection::SamplingMode, tr("Sampling started"), tr("Sampling stopped"));
}

void vMainWnd::togglePulseTest()
{
    toggleLinkMode(Biu03Connection::PulseTestMode, tr("Pulse test started"), tr("Pulse test stopped"));
}

void vMainWnd::toggleLinkMode(uint8_t mode, const QString& started, const QString& stopped)
{
    // toggleMode returns the new state; the decoder is told only when sampling or testing starts.
    const bool on = link()->toggleMode(mode);
    if (on)
        SessionManager::instance()->pressureDecoder()->pushDecoderCommand(DecoderCommand::SamplingStarted);
    logger->info(on ? started : stopped);
    updateConnectionStatus();
}

void vMainWnd::updatePumpStatus(bool on, uint32_t seconds)
{
    const QString state = on ? QStringLiteral("P-On ") : coloredText(isDarkTheme(), QStringLiteral("P-Off "));
    // Hours, minutes and seconds in two digits each: 3725 seconds gives "01:02:05".
    pumpsLabel->setText(QStringLiteral("%1 %2:%3:%4")
                            .arg(state)
                            .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                            .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
                            .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}
