#include "app/WindowBindings.h"

#include "app/CalcDaoDlg.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/WindowOpening.h"
#include "app/vMainWnd.h"
#include "comm/charts/Biu04TestDlg.h"
#include "comm/QBusNetworkDlg.h"
#include "comm/QMixTermDlg.h"
#include "comm/ToolLinkTestDlg.h"
#include "comm/ToolRdpConfigDlg.h"
#include "decoder/gui/DecoderFilterDlg.h"
#include "decoder/gui/DownlinkDlg.h"
#include "decoder/gui/MwdToolConfigDlg.h"
#include "decoder/PressureDecoder.h"
#include "decoder/gui/PressureSettingsDlg.h"
#include "downhole/well/ResistivityTestDlgMeta.h"
#include "downhole/well/ToolDpTestDlg.h"
#include "downhole/well/ToolGenVarsTestDlg.h"
#include "downhole/well/ToolInfoPage.h"
#include "logs/LwdMainWindow.h"
#include "logs/WellReportDlg.h"
#include "logs/lwdBhcDlg.h"
#include "project/gui/BitrunEditDlg.h"
#include "project/MwdBitruns.h"
#include "project/gui/DbSqlConsoleDlg.h"
#include "project/gui/VarlogDlg.h"
#include "project/gui/WellEditDlg.h"
#include "session/DepthDlg.h"
#include "session/SessionManager.h"
#include "session/WitsConnection.h"
#include "session/WitsSettingsDlg.h"
#include "wellpath/gui/SurveyWitsSink.h"
#include "wellpath/gui/wpCompareProfiles.h"
#include "wellpath/gui/wpMainWindow.h"

#include <QMessageBox>

namespace {

PressureDecoder* sessionDecoder()
{
    return SessionManager::instance()->pressureDecoder();
}

// The calibration reads the current the decoder sees.
QWidget* showPressureSettingsDlg(vMainWnd& main, bool)
{
    PressureDecoder* decoder = sessionDecoder();
    return showSingleWindow<PressureSettingsDlg>([&] {
        return new PressureSettingsDlg(decoder->settings(), [decoder] { return decoder->pressureLevel(); }, &main);
    });
}

// Connected once, when the dialog is made: each OK or Apply reaches the decoder once.
QWidget* showDecoderFilterDlg(vMainWnd& main, bool)
{
    PressureDecoder* decoder = sessionDecoder();
    return showSingleWindow<DecoderFilterDlg>([&] {
        auto* dialog = new DecoderFilterDlg(decoder->filterSettings(), &main);
        QObject::connect(dialog, &DecoderFilterDlg::settingsChanged, decoder, &PressureDecoder::setFilterSettings);
        return dialog;
    });
}

// Its own top-level window, loaded from the session's decoder when it is made:
// opening it again must not throw away what the operator has not stored yet.
QWidget* showToolConfigDlg(vMainWnd&, bool)
{
    PressureDecoder* decoder = sessionDecoder();
    if (!decoder)
        return nullptr;
    return showSingleWindow<MwdToolConfigDlg>([&] {
        auto* dialog = new MwdToolConfigDlg;
        dialog->setDecoder(decoder);
        return dialog;
    });
}

// Run modally; an open one is already running and is only raised. A dialog
// shown before exec() would not become modal.
template <class Dialog, class Make>
QWidget* runModalApplet(Make&& make)
{
    if (QWidget* open = findTopLevelWindow(Dialog::staticMetaObject.className())) {
        bringToFront(open);
        return open;
    }
    Dialog* dialog = nullptr;
    {
        const WaitCursor wait; // made, it may read the well's tables
        dialog = make();
        markAsApplet(dialog);
    }
    modalRun(dialog);
    return nullptr;
}

QWidget* showDepthDlg(vMainWnd& main, bool)
{
    return runModalApplet<depth::DepthDlg>(
        [&] { return new depth::DepthDlg(SessionManager::instance()->depthController(), &main); });
}

// The survey tables send through the session's WITS output, looked up at
// each use, so that this one object outlives every window it is handed to.
class SessionSurveyWits : public SurveyWitsSink {
public:
    bool canSendSurveys() const override
    {
        const WitsConnection* wits = sessionWits();
        return wits && wits->hasTransport();
    }
    void sendSurvey(const SurveyStation& station) override
    {
        if (WitsConnection* wits = sessionWits())
            wits->sendSurvey(station);
    }

private:
    static WitsConnection* sessionWits()
    {
        const SessionManager* session = SessionManager::instance();
        return session ? session->witsConnection() : nullptr;
    }
};

QWidget* showSurveysWindow(vMainWnd&, bool)
{
    static SessionSurveyWits wits;
    return showSingleWindow<wpMainWindow>([] { return new wpMainWindow(nullptr, &wits); });
}

QWidget* showWitsSettingsDlg(vMainWnd& main, bool)
{
    return runModalApplet<WitsSettingsDlg>(
        [&] { return new WitsSettingsDlg(SessionManager::instance()->witsConnection(), &main); });
}

// The diagnostics of the current bit run's resistivity tool; without one the operator is told why.
QWidget* showResistivityTestDlg(vMainWnd& main, bool)
{
    const MwdBitruns::Item* run = MwdBitruns::instance()->existingCurrent();
    const QMetaObject* meta = run ? tool::resistivityTestDlgMeta(run->rpModel) : nullptr;
    if (meta)
        return showWindowByMeta(meta);
    const QString why = run ? vMainWnd::tr("Bit run %1 has no resistivity tool: choose the model of its resistivity "
                                           "probe in the bit run settings first.")
                                  .arg(run->brNo)
                            : vMainWnd::tr("No bit run is current: add one in the bit run settings first.");
    showInformation(&main, vMainWnd::tr("Resistivity tool test"), why);
    return nullptr;
}

// Each sample of the probe reaches the compass.
QWidget* showDpTestDlg(vMainWnd& main, bool)
{
    return showSingleWindow<ToolDpTestDlg>([&] {
        auto* dialog = new ToolDpTestDlg;
        QObject::connect(dialog, &ToolDpTestDlg::changed, &main, &vMainWnd::onDpTestChanged);
        return dialog;
    });
}

// The well's stored borehole corrections; the rows corrected from now on use them.
QWidget* editBoreholeCorrection(vMainWnd& main, bool)
{
    SessionManager* session = SessionManager::instance();
    if (!session)
        return nullptr;
    const std::optional<QJsonObject> settings =
        modalAnswer(new lwdBhcDlg(session->bhcSettings(), &main), [](const lwdBhcDlg& dialog) { return dialog.settings(); });
    if (settings)
        session->setBhcSettings(*settings);
    return nullptr;
}

// A page for the browser; a window of ours only where there is no browser.
QWidget* showSupportedTools(vMainWnd& main, bool)
{
    return writeToolInfoPage(&main);
}

// One line per window; keep the form's order of actions.
const WindowBinding kBindings[] = {
    {"actionToolTestComm", &ToolLinkTestDlg::staticMetaObject},
    {"actionToolDiag", nullptr, [](vMainWnd& main, bool checked) { return main.showToolScanDlg(checked); }},
    {"actionEditMode", nullptr, showToolConfigDlg},
    {"actionLwdSurveys", &LwdMainWindow::staticMetaObject},
    {"actionConfigRDP", &ToolRdpConfigDlg::staticMetaObject},
    {"actionDepthControl", nullptr, showDepthDlg},
    {"actionSqlConsole", &DbSqlConsoleDlg::staticMetaObject},
    {"actionEditBitrun", &BitrunEditDlg::staticMetaObject},
    {"actionEditWell", &WellEditDlg::staticMetaObject},
    {"actionEditDecoder", nullptr, showPressureSettingsDlg},
    {"actionWellReport", &WellReportDlg::staticMetaObject},
    {"actionLwdBHC", nullptr, editBoreholeCorrection},
    {"actionQBusTerminal", &QMixTermDlg::staticMetaObject},
    {"actionDpDiag", nullptr, showDpTestDlg},
    {"actionSetupFilters", nullptr, showDecoderFilterDlg},
    {"actionCalcDAO", &CalcDaoDlg::staticMetaObject},
    {"actionBIU04", &Biu04TestDlg::staticMetaObject},
    {"actionDecoderLog", &VarlogDlg::staticMetaObject},
    {"actionMwdSurveys", nullptr, showSurveysWindow},
    {"actionCompareSurveys", &wpCompareProfiles::staticMetaObject},
    {"actionWITS", nullptr, showWitsSettingsDlg},
    {"actionQBus", &QBusNetworkDlg::staticMetaObject},
    {"actionResToolTest", nullptr, showResistivityTestDlg},
    {"actionDownlink", &DownlinkDlg::staticMetaObject},
    {"actionToolGenericVarsTest", &ToolGenVarsTestDlg::staticMetaObject},
    {"actionShowSupportedTools", nullptr, showSupportedTools},
};

} // namespace

std::span<const WindowBinding> windowBindings()
{
    return kBindings;
}
