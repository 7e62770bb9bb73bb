// Decoded telemetry in the main window: corrected, shown, stored, sent on,
// and collected into static surveys.
#include "app/vMainWnd.h"

#include "base/NullValue.h"
#include "base/Theme.h"
#include "base/ValueText.h"
#include "app/vMainWndClass.h"
#include "comm/Biu03Connection.h"
#include "comm/MwdConfigKeys.h"
#include "comm/RemoteDisplayFlags.h"
#include "decoder/DecodedValue.h"
#include "decoder/PressureDecoder.h"
#include "downhole/AbstractTool.h"
#include "downhole/ToolRegistry.h"
#include "downhole/VarCatalog.h"
#include "downhole/well/ToolDpTestDlg.h"
#include "downhole/well/ToolSetup.h"
#include "project/MwdBitruns.h"
#include "project/MwdWell.h"
#include "project/SurveyParamNames.h"
#include "session/CompassView.h"
#include "session/DepthController.h"
#include "session/PressureView.h"
#include "session/SessionClock.h"
#include "session/SessionManager.h"
#include "session/SessionView.h"
#include "session/WaveformView.h"
#include "session/WitsConnection.h"
#include "wellpath/SurveyStation.h"
#include "wellpath/wpSurveyTrack.h"

#include <QLabel>

#include <cmath>

namespace {

// Number of the well's system track into which the decoded static surveys are collected.
constexpr int kDecodedSurveyTrack = 1;
// 1.5 s: pressure goes to the remote display only when no value at all has been sent for this
// long, so every other value sent restarts the wait.
constexpr int64_t kRemoteDisplayPressurePauseNs = 1'500'000'000;

// Degrees in [0, 360) of a tool face less the bit run's DAO.
double lessDao(double toolFace, double dao)
{
    // fmod keeps the sign of its first argument, so a negative remainder is moved up by 360: tool
    // face 10, DAO 30 gives fmod(-20, 360) = -20, returned as 340.
    const double corrected = std::fmod(toolFace - dao, 360.0);
    return corrected < 0 ? corrected + 360.0 : corrected;
}

// The two tool faces that are reduced by the bit run's DAO before they are shown, stored or sent.
bool isToolFace(int id)
{
    return id == SurveyParam::GHS || id == SurveyParam::MHS;
}

std::string fixedText(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toStdString();
}

QString withDecimals(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Dereferenced without a check: every caller relies on the session manager having been created
// first.
SessionManager& session()
{
    return *SessionManager::instance();
}

} // namespace

// Pressure words leave early; every other word is corrected and formatted, goes to the waveform
// and session views, and, only when complete, is stored, put on the compass, sent to the remote
// display, added to an open static survey and checked for sequence markers.
void vMainWnd::onDecodedValue(const DecodedValue& dv)
{
    int id = int(dv.parameterId);
    double v = finiteOrAbsent(dv.value);
    if (id == SurveyParam::SPPA) {
        onPressure(float(v));
        return;
    }
    // Absent tool faces are left as they are; incomplete ones are corrected but not logged or sent
    // to WITS.
    if (isToolFace(id) && v != MwdNullValue)
        v = correctToolFace(id, v, dv.complete);
    // A raw azimuth goes on under the working azimuth's id, with the well's azimuth correction
    // already added.
    if (id == SurveyParam::AZraw) {
        id = SurveyParam::AZwrk;
        if (v != MwdNullValue)
            v = normalizeAngle(v + MwdWell::instance()->data.azimuthCorrection);
    }
    // A value without a parameter id is keyed by its own name, with 2 decimals unless the variable
    // catalog gives others.
    const bool named = dv.parameterId == DecodedValue::noParameter;
    const std::string key = named ? dv.name : surveyParamName(id).latin1();
    std::vector<VarValue> values;
    // An absent value is shown as "---" and is not passed to the tool decoder.
    if (v == MwdNullValue) {
        values.push_back({key, MwdNullValue, "---"});
    } else {
        const int decimals = named ? varDecimals(key, 2) : surveyParamDecimals(id);
        values.push_back({key, v, fixedText(v, decimals)});
        // Bat2 is shown as a switch: 1.0 gives "On", while 0.4 truncates to 0 and gives "Off".
        if (id == SurveyParam::Bat2)
            values.front().text = int(v) != 0 ? "On" : "Off";
        else
            decodeGenericVariable(dv.name, values, id, v);
    }
    // Both views get every value, incomplete ones included, with the first value's text.
    ui->waveformView->addDecodedValue(dv, values.front().text);
    sessionView()->addDecodedValues(values, dv.quality, dv.complete);
    if (!dv.complete)
        return;
    // A word that failed its check is kept, but not taken for a good one.
    const bool checkFailed = dv.quality == 0;
    // Every value the tool decoder appended is stored with the first.
    session().storeDecodedValues(values, checkFailed);
    // id and v may have been replaced by decodeGenericVariable, so the compass can show a rotary
    // steerable tool face in place of the generic variable.
    ui->compassView->setValue(id, v, checkFailed);
    sendToRemoteDisplay(id, v);
    // Runs before followSequence, so a sequence word that closes one survey and opens the next is
    // not itself taken into the survey being closed.
    if (staticSurveyOpen)
        onStaticSurvey(id, v, checkFailed);
    followSequence(dv);
}

// Complete tool faces go to the change log and to WITS before the batch's
// rows take their depths, so a Surface row of the same batch finds the bit
// depth already taken.
double vMainWnd::correctToolFace(int id, double raw, bool complete)
{
    // A well without bit runs gets run 1 here.
    const MwdBitruns::Item& run = *MwdBitruns::instance()->current();
    // The current bit run's DAO is taken off whether or not the word is complete.
    const double corrected = lessDao(raw, run.dpDAO);
    if (!complete)
        return corrected;
    // The log keeps both the corrected and the raw tool face together with the run's id.
    session().logToolFace(surveyParamName(id), uint32_t(run.id()), corrected, raw);
    WitsConnection* wits = session().witsConnection();
    // WITS gets the corrected tool face as TFA only while it has a transport, paired with the bit
    // depth taken at this moment.
    if (wits && wits->hasTransport())
        wits->sendValue(QStringLiteral("TFA"), corrected, session().depthController()->takeDepth(depth::BitDepth));
    return corrected;
}

// The chosen tool turns a generic variable into named values; the rotary
// steerable tools' tool faces then stand for the value on the compass.
void vMainWnd::decodeGenericVariable(const std::string& name, std::vector<VarValue>& values, int& id, double& v)
{
    // An empty key is what the "Not used" entry of the menu stores, so the generic variable is
    // then left as decoded.
    if (gvModeKey.empty() || !isGenericVarName(name))
        return;
    tool::ToolRegistry& registry = tool::toolRegistryInstance();
    tool::AbstractTool* chosen = tool::findToolByName(registry, gvModeKey);
    if (!chosen)
        return;
    // Whether the tool decoded anything is judged only by whether it appended values.
    const size_t before = values.size();
    chosen->decode(values);
    const bool decoded = values.size() != before;
    if (!decoded) {
        // Fallback when the chosen tool added nothing; its values are cleaned below, but they
        // never replace id and v.
        if (tool::AbstractTool* korvet = tool::findToolByName(registry, "res_korvet"))
            korvet->decode(values);
    }
    // Only the appended values are checked: a non-finite one becomes absent with the text "---".
    for (size_t i = before; i < values.size(); ++i) {
        if (!std::isfinite(values[i].value))
            values[i] = {values[i].name, MwdNullValue, "---"};
    }
    if (!decoded)
        return;
    // Only the last value appended decides what the compass shows.
    const VarValue& last = values.back();
    const bool uvk120 = gvModeKey == "rss_uvk120v1";
    // "rss_uvk120v1" and "rss_uvk195" both map rss_TF; only "rss_uvk120v1" maps rss_BF, which is
    // shown as the gravity tool face GHS.
    if ((uvk120 || gvModeKey == "rss_uvk195") && last.name == "rss_TF") {
        id = SurveyParam::rss_TF;
        v = last.value;
    } else if (uvk120 && last.name == "rss_BF") {
        id = SurveyParam::GHS;
        v = last.value;
    }
}

// "SSq" opens a new static survey and "TSq" closes it; both and "Sync" set the sync state.
void vMainWnd::followSequence(const DecodedValue& dv)
{
    const double value = finiteOrAbsent(dv.value);
    // The value is truncated into the text: name "SSq" with value 3.0 gives "SSq3".
    const std::string sequenceText = dv.name + std::to_string(static_cast<long long>(value));
    if (dv.name == "SSq") {
        setSyncState(sequenceText, true);
        // Closes the station being collected; a nonzero SSq then begins a new one at once, since
        // onStaticSurvey finds no open station.
        staticSurveyOpen = false;
        if (std::fabs(value) > 1e-12)
            onStaticSurvey(SurveyParam::MD, MwdNullValue);
    } else if (dv.name == "TSq") {
        setSyncState(sequenceText, true);
        staticSurveyOpen = false;
    } else if (dv.name == "Sync") {
        // A Sync word clears the sequence text; a zero value means sync is lost, which also closes
        // any open station.
        setSyncState({}, std::fabs(value) > 1e-12);
    }
}

void vMainWnd::onStaticSurvey(int id, double value, bool checkFailed)
{
    // Guards the index into station.values below; ids outside the station's value array are
    // dropped.
    if (id < 0 || id >= SurveyStation::ValueCount)
        return;
    MwdWell& well = *MwdWell::instance();
    wpSurveyTrack* track = well.surveys().systemTrack(kDecodedSurveyTrack);
    if (!track) {
        // Nothing is stored and staticSurveyOpen keeps its state, so the next word tries again.
        sessionView()->addError(tr("Static survey write failed!"));
        return;
    }
    // Found by its mark, not its id: a station the file refused has none yet, and
    // must go on taking the survey's words rather than a new one be begun for each.
    SurveyStation* open = staticSurveyOpen ? track->collectingStation() : nullptr;
    // A new station is stamped with the session clock's local time and starts out valid.
    SurveyStation& station = open ? *open : track->beginCollecting();
    if (!open) {
        staticSurveyOpen = true;
        station.time = session().clock()->localDateTime();
        station.flags |= SurveyFlag::Valid;
    }
    // Once it holds a word that failed its check, only the operator makes it valid again.
    if (checkFailed)
        station.flags &= ~SurveyFlag::Valid;
    // Decoded and Modified are set on every word, not only the first.
    station.flags |= SurveyFlag::Decoded | SurveyFlag::Modified;
    station.setSensorType(SurveyFlag::SensorUvk);
    // Takes the bit run that is current when each word arrives.
    station.brId = well.currentBitrunId();
    station.values[size_t(id)] = value;
    // Derived values are computed before reportStationValue, which reads them: inclination,
    // totals, azimuth and the out-of-range flags.
    computeStationFromSensors(station, well.data.be, well.data.dip);
    reportStationValue(station, id, well.data.azimuthCorrection);
    // As an edited station: the station takes its place on the path, and so do those
    // after it, as the file opened again would have them.
    recomputeStation(station, well.data.be, well.data.dip);
    track->recomputeTrajectory(false);
}

// What the operator sees of a station as its sensor values arrive.
void vMainWnd::reportStationValue(SurveyStation& station, int id, double azimuthCorrection)
{
    SessionView& view = *sessionView();
    // Warns only when the computed station carries the given out-of-range flag.
    const auto warnIf = [&](uint32_t flag, const char* text) {
        if (station.flags & flag)
            view.addErrorText(tr(text));
    };
    // Only the sensor words Gy, Gz, By and Bz mark the station as computed from sensors.
    const auto fromSensors = [&] { station.flags |= SurveyFlag::FromSensors; };
    // A station that has lost its Valid flag has its values shown on the compass as doubtful.
    const bool doubtful = !(station.flags & SurveyFlag::Valid);
    switch (id) {
    case SurveyParam::AZwrk:
        // A working azimuth received directly gets its raw azimuth back, which is the reverse of
        // the correction that onDecodedValue adds.
        if (station.has(SurveyParam::AZwrk))
            station.values[SurveyParam::AZraw] = normalizeAngle(station.value(SurveyParam::AZwrk) - azimuthCorrection);
        break;
    case SurveyParam::Gt:
        warnIf(SurveyFlag::GtotalOutOfRange, QT_TR_NOOP("Warning! Gtotal out of range"));
        break;
    case SurveyParam::Bt:
        warnIf(SurveyFlag::BtotalOutOfRange, QT_TR_NOOP("Warning! Btotal out of range"));
        break;
    case SurveyParam::Dip:
        warnIf(SurveyFlag::DipOutOfRange, QT_TR_NOOP("Warning! Dip angle out of range"));
        break;
    case SurveyParam::Gy:
        fromSensors();
        if (station.has(SurveyParam::GHS))
            view.addText(QStringLiteral("HSg=%1").arg(withDecimals(station.value(SurveyParam::GHS), 1)));
        if (station.has(SurveyParam::IncXY))
            view.addText(QStringLiteral("IncXy=%1 Goxy=%2")
                             .arg(withDecimals(station.value(SurveyParam::IncXY), 1),
                                  withDecimals(station.value(SurveyParam::Goxy), 4)));
        break;
    case SurveyParam::Gz:
        fromSensors();
        view.addText(QStringLiteral("IncZ=%1 Gt=%2")
                         .arg(withDecimals(station.value(SurveyParam::IncZ), 1),
                              withDecimals(station.value(SurveyParam::Gt), 4)));
        warnIf(SurveyFlag::GtotalOutOfRange, QT_TR_NOOP("Warning! Gtotal out of range"));
        // Inclination is reported when Gz arrives, after the gravity values have been computed.
        if (station.has(SurveyParam::Inc))
            reportInclination(station.value(SurveyParam::Inc), doubtful);
        break;
    case SurveyParam::By:
        fromSensors();
        if (station.has(SurveyParam::Boxy))
            view.addText(QStringLiteral("Boxy=%1").arg(withDecimals(station.value(SurveyParam::Boxy), 4)));
        break;
    case SurveyParam::Bz:
        fromSensors();
        // The working azimuth is computed from the raw azimuth when Bz arrives, stored in the
        // station, shown on the compass and, if enabled, sent to the remote display.
        if (station.has(SurveyParam::AZraw)) {
            const double azimuth = normalizeAngle(station.value(SurveyParam::AZraw) + azimuthCorrection);
            station.values[SurveyParam::AZwrk] = azimuth;
            view.addText(QStringLiteral("AZwrk=%1").arg(withDecimals(azimuth, 1)));
            view.addText(QStringLiteral("Bt=%1 AZraw=%2")
                             .arg(withDecimals(station.value(SurveyParam::Bt), 4),
                                  withDecimals(station.value(SurveyParam::AZraw), 1)));
            warnIf(SurveyFlag::BtotalOutOfRange, QT_TR_NOOP("Warning! Btotal out of range"));
            ui->compassView->setValue(SurveyParam::AZwrk, azimuth, doubtful);
            if (remoteDisplayEnabled && remoteDisplayShowAzimuth)
                sendRemoteDisplayValue(SurveyParam::AZwrk, azimuth);
        }
        break;
    default:
        break;
    }
}

void vMainWnd::reportInclination(double inclination, bool doubtful)
{
    // The pressure decoder is told the inclination only when it exists.
    if (PressureDecoder* decoder = session().pressureDecoder())
        decoder->updateInclination(inclination);
    sessionView()->addText(QStringLiteral("Inc=%1").arg(withDecimals(inclination, 1)));
    ui->compassView->setValue(SurveyParam::Inc, inclination, doubtful);
    if (remoteDisplayEnabled && remoteDisplayShowInclination)
        sendRemoteDisplayValue(SurveyParam::Inc, inclination);
}

void vMainWnd::setSyncState(const std::string& text, bool synced)
{
    // The sound plays only when the state changes; the text is replaced on every call.
    if (syncState != synced) {
        syncState = synced;
        playSound(QStringLiteral("synthri.wav"));
    }
    syncText = QString::fromStdString(text);
    showSyncState();
    // Losing sync closes the station being collected.
    if (!synced)
        staticSurveyOpen = false;
    if (remoteDisplayEnabled)
        link()->sendDisplayText(synced ? "Sync" : "Not Sync");
}

void vMainWnd::showSyncState()
{
    syncLabel->setText(syncState ? tr("Sync: %1").arg(syncText) : coloredText(isDarkTheme(), tr("Not Sync")));
}

void vMainWnd::sendToRemoteDisplay(int id, double value)
{
    if (!remoteDisplayEnabled)
        return;
    // Inclination and azimuth are sent only if enabled, every tool face goes out under TFA, and
    // pressure only after the pause.
    switch (id) {
    case SurveyParam::Inc:
        if (remoteDisplayShowInclination)
            sendRemoteDisplayValue(id, value);
        break;
    case SurveyParam::AZwrk:
        if (remoteDisplayShowAzimuth)
            sendRemoteDisplayValue(id, value);
        break;
    case SurveyParam::TFA:
    case SurveyParam::GHS:
    case SurveyParam::MHS:
    case SurveyParam::rss_TF:
        sendRemoteDisplayValue(SurveyParam::TFA, value);
        break;
    case SurveyParam::SPPA:
        if (remoteDisplayPaused())
            sendRemoteDisplayValue(id, value);
        break;
    default:
        break;
    }
}

void vMainWnd::onPressure(float level)
{
    ui->pressureView->setValue(level);
    // What goes on is the value the view holds after setValue, which need not be the raw level.
    const double pressure = ui->pressureView->value();
    session().depthController()->setPressure(pressure);
    if (remoteDisplayEnabled && remoteDisplayPaused())
        sendRemoteDisplayValue(SurveyParam::SPPA, pressure);
}

bool vMainWnd::remoteDisplayPaused() const
{
    // With the last send at t, a call at t + 1.2 s returns false and one at t + 1.5 s returns
    // true.
    return session().clock()->monotonicNanoseconds() - remoteDisplaySentAt >= kRemoteDisplayPressurePauseNs;
}

void vMainWnd::sendRemoteDisplayValue(int id, double value)
{
    // Any value sent restarts the pressure pause.
    remoteDisplaySentAt = session().clock()->monotonicNanoseconds();
    link()->sendDisplayValue(id, value);
}

// After every change of well, bit run or target the compass shows the current run's DAO.
void vMainWnd::onCurrentWellChanged()
{
    ui->compassView->setValue(SurveyParam::DAO, currentBitRunDao());
}

// What the displays show belongs to the project that was open; so does the
// station being collected.
void vMainWnd::clearLiveDisplays()
{
    // The station is closed and the compass cleared before the DAO and the depth are shown again,
    // so only those two remain on it.
    staticSurveyOpen = false;
    ui->compassView->clearValues();
    onCurrentWellChanged();
    showCompassDepth();
}

// Absent values stay absent: an offset or correction added to -999.25 would
// show as a real angle.
void vMainWnd::onDpTestChanged()
{
    // Acts only on signals from a dp test dialog.
    const auto* dialog = qobject_cast<const ToolDpTestDlg*>(sender());
    if (!dialog)
        return;
    const double inclination = dialog->value(SurveyParam::Inc);
    // Above 4 degrees of inclination the gravity tool face is used, otherwise the magnetic one:
    // 3.0 gives MHS, as does an absent inclination.
    const int toolFaceId = inclination > 4.0 ? SurveyParam::GHS : SurveyParam::MHS;
    const double toolFace = dialog->value(unsigned(toolFaceId));
    const double azimuth = dialog->value(SurveyParam::AZraw);
    // The updates between beginUpdate and endUpdate reach the compass as one change.
    ui->compassView->beginUpdate();
    // The same DAO reduction that decoded tool faces get, but made through normalizeAngle.
    const double shownToolFace = toolFace == MwdNullValue ? toolFace : normalizeAngle(toolFace - currentBitRunDao());
    ui->compassView->setValue(toolFaceId, shownToolFace);
    sendToRemoteDisplay(toolFaceId, shownToolFace);
    ui->compassView->setValue(SurveyParam::Inc, inclination);
    const MwdWell* well = MwdWell::instance();
    // Without a well, azimuths are shown uncorrected.
    const double correction = well ? well->data.azimuthCorrection : 0.0;
    ui->compassView->setValue(SurveyParam::AZwrk, azimuth == MwdNullValue ? azimuth : normalizeAngle(azimuth + correction));
    ui->compassView->endUpdate();
}
