/*
 * Drives recording and replay of raw pressure samples from one 100 ms timer and a mode of Idle,
 * Replaying or Recording. A start opens m_file, sets the mode and starts the timer. The first tick
 * only logs the file name; later ticks go to replayTick() or recordTick(). stop() resets the mode,
 * stops the timer and closes the file. A replay holds the gate between beginReplay() and
 * endReplay(); a recording writes a header, then every sample the decoder's raw ring gains after
 * the start.
 */
#include "decoder/gui/DigitizeToolBar.h"

#include "base/FileDialogs.h"
#include "base/IoErrorText.h"
#include "base/KeptFiles.h"
#include "base/OperatorFile.h"
#include "base/MessageBoxes.h"
#include "base/Settings.h"
#include "comm/MwdConfiguration.h"
#include "decoder/AbstractLogger.h"
#include "decoder/PressureDecoder.h"
#include "decoder/RawRingGate.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Settings key for the last file replayed or recorded; read by the constructor and written only
// when a replay or recording really starts.
constexpr QByteArrayView lastFileKey = "gui/recorder/last_file";

} // namespace

DigitizeToolBar::DigitizeToolBar(DigitizeLinks links, QWidget* parent)
    : QToolBar(parent)
    , m_links(std::move(links))
    , m_gate(m_links.gate)
    , m_timer(new QTimer(this))
    , m_stop(new QAction(QIcon::fromTheme("media-playback-stop"), QString(), this))
    , m_play(new QAction(QIcon::fromTheme("media-playback-start"), QString(), this))
    , m_record(new QAction(QIcon::fromTheme("media-record"), QString(), this))
    , m_position(new QLabel(this))
{
    setObjectName("tbDigitize");
    m_timer->setObjectName("tickTimer");
    addAction(m_play);
    addAction(m_record);
    addAction(m_stop);
    addWidget(m_position);
    connect(m_play, &QAction::triggered, this, &DigitizeToolBar::play);
    connect(m_record, &QAction::triggered, this, &DigitizeToolBar::record);
    connect(m_stop, &QAction::triggered, this, &DigitizeToolBar::stop);
    connect(m_timer, &QTimer::timeout, this, &DigitizeToolBar::onTimer);
    // Without a gate nothing is connected, and play stays disabled because updateActions() needs a
    // free gate.
    if (m_gate)
        connect(m_gate, &RawRingGate::writersChanged, this, &DigitizeToolBar::updateActions);
    // Seeds the open dialog's start path and the folder of the default recording name.
    m_fileName = settingValue(lastFileKey).toString();
    retranslate();
    updateActions();
}

DigitizeToolBar::~DigitizeToolBar()
{
    // Closes the file and, if a replay runs, hands the gate back.
    stop();
}

void DigitizeToolBar::play()
{
    const QString name = askOpenFileName(this, tr("Open File"), m_fileName,
                                         tr("MWD Raw Pressure Files (*.vrraw *.uvraw)"));
    if (!name.isEmpty())
        openReplayFile(name);
}

bool DigitizeToolBar::openReplayFile(const QString& fileName)
{
    // Only one activity at a time, and a replay needs the gate to feed samples through.
    if (m_mode != Idle || !m_gate)
        return false;
    // Every successful beginReplay() is matched by endReplay(): below if the start fails,
    // otherwise by stop().
    if (!m_gate->beginReplay()) {
        m_links.logger->error(tr("A raw pressure file cannot be replayed while the receiver samples the pressure"));
        return false;
    }
    // The gate outlives the bar, which may go while the replay's question waits.
    const QPointer<RawRingGate> gate = m_gate;
    if (startReplay(fileName))
        return true;
    // If the bar was deleted during the question, its stop() saw mode Idle and did not end the
    // replay, so the local pointer ends it here.
    if (gate)
        gate->endReplay();
    return false;
}

bool DigitizeToolBar::startReplay(const QString& fileName)
{
    // The kind is taken from the name first, but checked only after the open, so a file that
    // cannot be opened is reported as such.
    m_reader.takeKindFromName(fileName);
    m_file.close();
    m_fileName = fileName;
    // Closes the file and logs the reason; the caller then ends the gate's replay.
    const auto refuse = [&](const QString& reason) {
        m_file.close();
        m_links.logger->error(tr("Cannot replay \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason));
        return false;
    };
    // Not in text mode, which drops every CR: lines ended by a lone CR would run together.
    QString error;
    if (!OperatorFile::open(m_file, fileName, MaxReplayFileBytes, &error))
        return refuse(error);
    if (m_reader.kind() == RawPressureReader::NoKind)
        return refuse(tr("its name ends neither in .vrraw nor in .uvraw, and no recording was replayed before: "
                         "how its lines make samples is not known"));
    switch (m_reader.readHeader(m_file)) {
    case RawPressureReader::Header::Read: break;
    case RawPressureReader::Header::Utf16:
        return refuse(tr("it is UTF-16 text or holds NUL bytes, and a raw pressure file is 8-bit text"));
    case RawPressureReader::Header::NoRecording:
        return refuse(tr("it holds no raw pressure recording (no configuration line and no sample among its "
                         "first %1 lines)")
                          .arg(RawPressureReader::headerLinesBound));
    }
    // Set before the question, but it takes effect only once startTicks() runs.
    m_announce = true;
    // The question is modal and the bar may be deleted while it waits, so stop() is called only if
    // it still exists. The mode is still Idle there, so stop() leaves the gate to the caller.
    const QPointer<DigitizeToolBar> alive(this);
    if (!acceptFileConfiguration()) {
        if (alive)
            stop();
        return false;
    }
    setSettingValue(lastFileKey, fileName);
    // The mode is set before the timer starts, so the first tick after the announcement reads
    // samples.
    m_mode = Replaying;
    startTicks();
    updateActions();
    return true;
}

// The file was recorded with its own tool configuration: the operator may
// decode it with that one (stored as the well's), with the current one, or not at all.
bool DigitizeToolBar::acceptFileConfiguration()
{
    const std::string& text = m_reader.configuration();
    // A file without a configuration line is replayed with the current configuration, without
    // asking.
    if (text.empty())
        return true;
    PressureDecoder& decoder = *m_links.decoder;
    // Compared as parsed commands, so files whose configurations match by command are replayed
    // without a question.
    if (sameMwdConfiguration(parseQMixCommands(decoder.toolConfiguration()), parseQMixCommands(text)))
        return true;
    const QMessageBox::StandardButton answer = askQuestion(
        this, tr("Digitize"),
        tr("The current receiver configuration is not match with replay file.\n"
           "Load receiver confiration from replay file?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    // Cancel, or closing the box (NoButton), refuses the replay. No keeps the decoder's
    // configuration; Yes replaces it with the file's.
    if (answer == QMessageBox::Cancel || answer == QMessageBox::NoButton)
        return false;
    if (answer == QMessageBox::Yes)
        decoder.setToolConfiguration(text);
    return true;
}

void DigitizeToolBar::record()
{
    const QString name = askSaveFileName(this, tr("Save File"), defaultRecordingName(),
                                         tr("MWD Raw Pressure Files (*.vrraw *.uvraw)"));
    if (name.isEmpty())
        return;
    // Recording starts only from Idle. updateActions() follows because startRecording() does not
    // call it on success.
    if (m_mode == Idle)
        startRecording(name);
    updateActions();
}

bool DigitizeToolBar::startRecording(const QString& fileName)
{
    m_file.close();
    m_file.setFileName(fileName);
    m_fileName = fileName;
    // Unlike the replay's refusal, this does not close the file: these paths fail before it opens
    // or while opening it.
    const auto refuse = [&](const QString& reason) {
        m_links.logger->error(tr("Cannot record to \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason));
        return false;
    };
    if (const QString kept = KeptFiles::refusalToWrite(fileName); !kept.isEmpty())
        return refuse(kept);
    // An existing file keeps its content; the new header and samples follow it.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return refuse(ioErrorText(m_file.errorString()));
    setSettingValue(lastFileKey, fileName);
    PressureDecoder& decoder = *m_links.decoder;
    // The receiver version is included only when a callback for it is linked.
    const RawPressureHeader header{QCoreApplication::applicationName(),
                                   QCoreApplication::applicationVersion(),
                                   m_links.receiverVersion ? m_links.receiverVersion() : std::nullopt,
                                   decoder.sampleRate(),
                                   utcTicksNow(),
                                   decoder.toolConfiguration()};
    // The mode is set before the first write, so a failing header ends through failRecording() and
    // stop(), like a later failed write.
    m_mode = Recording;
    if (!writeToFile(rawPressureHeaderText(header))) {
        failRecording();
        return false;
    }
    m_announce = true;
    // Only samples arriving after this point are written; what the ring already holds is not.
    m_recorded = decoder.rawRing().count();
    startTicks();
    return true;
}

void DigitizeToolBar::stop()
{
    // Read before the mode is reset, so endReplay() is called only for a running replay; repeated
    // stop() calls are harmless.
    const bool wasReplaying = m_mode == Replaying;
    m_mode = Idle;
    m_timer->stop();
    m_file.close();
    if (wasReplaying && m_gate)
        m_gate->endReplay();
    updateActions();
}

void DigitizeToolBar::onTimer()
{
    // The first tick after a start only logs the file name, so samples start flowing one tick
    // later.
    if (m_announce) {
        m_announce = false;
        const QString text = m_mode == Replaying ? tr("Replay \"%1\"") : tr("Record to \"%1\"");
        m_links.logger->info(text.arg(QFileInfo(m_fileName).fileName()));
        return;
    }
    switch (m_mode) {
    case Replaying:
        replayTick();
        break;
    case Recording:
        recordTick();
        break;
    default:
        // A tick while Idle only stops the timer again.
        stop();
        break;
    }
}

// One append per tick: the decoder sees the samples published at once.
void DigitizeToolBar::replayTick()
{
    const std::vector<float> samples = m_reader.readSamples(m_file, maxSamplesPerTick);
    // A lost gate, or a reader at its end with nothing read, ends the replay.
    if (!m_gate || (samples.empty() && m_reader.atEnd())) {
        // Read before stop() so the message can tell an empty recording from a finished one.
        const bool none = m_reader.samplesRead() == 0;
        const QString name = QDir::toNativeSeparators(m_fileName);
        stop();
        // A recording of no sample is told as such, not as a replay done.
        if (none)
            m_links.logger->error(tr("Replay of \"%1\" finished: it holds no pressure sample").arg(name));
        else
            m_links.logger->info(tr("Replay finished"));
        return;
    }
    // Lines that are no sample take some ticks of their own.
    if (samples.empty())
        return;
    // The break mark from the file goes with the samples, so the gate sees the breaks the live
    // samples had.
    m_gate->appendReplay(samples, m_reader.followsBreak());
    m_position->setText(tr("Pos: %1").arg(m_reader.position()));
}

// The ring's count is read first: every sample below it is in place, with
// its break mark. The file keeps the breaks, so that a replay decodes as the
// live samples were decoded.
void DigitizeToolBar::recordTick()
{
    const SampleRing& ring = m_links.decoder->rawRing();
    const uint64_t count = ring.count();
    if (m_recorded < count) {
        std::string text;
        std::vector<float> samples;
        for (uint64_t from = m_recorded; from < count;) {
            // Each chunk ends where ring.nextBreak() finds the next break, or at count. For
            // example, 100 to 180 with a break at 150 gives two texts, the second marked as
            // following a break.
            const uint64_t to = ring.nextBreak(from + 1, count);
            samples.resize(size_t(to - from));
            ring.read(from, samples);
            text += rawPressureSampleText(samples, ring.followsBreak(from));
            from = to;
        }
        // The text is written whole before m_recorded advances; if the write fails, the recording
        // stops.
        if (!writeToFile(text)) {
            failRecording();
            return;
        }
        m_recorded = count;
    }
    m_position->setText(tr("Rec: %1").arg(m_recorded));
}

// Flushed at once, so that a full disk shows now and not when the file closes.
bool DigitizeToolBar::writeToFile(const std::string& text)
{
    // A short write counts as a failure, as does a failed flush.
    return m_file.write(text.data(), qint64(text.size())) == qint64(text.size()) && m_file.flush();
}

// A recording that cannot be written is stopped and said, not lost silently.
void DigitizeToolBar::failRecording()
{
    // The message is built before stop() closes the file.
    const QString text = tr("Recording to \"%1\" failed: %2")
                             .arg(QDir::toNativeSeparators(m_fileName), ioErrorText(m_file.errorString()));
    stop();
    m_links.logger->error(text);
}

void DigitizeToolBar::startTicks()
{
    m_timer->start(tickMs);
}

void DigitizeToolBar::updateActions()
{
    const bool idle = m_mode == Idle;
    // Play needs the gate free of live samples and of another replay, while record needs only
    // Idle.
    const bool ringFree = m_gate && !m_gate->liveSamplesOn() && !m_gate->replaying();
    m_play->setEnabled(idle && ringFree);
    m_record->setEnabled(idle);
    m_stop->setEnabled(!idle);
}

void DigitizeToolBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QToolBar::changeEvent(event);
}

void DigitizeToolBar::retranslate()
{
    setWindowTitle(tr("Digitize"));
    m_play->setText(tr("Play"));
    m_record->setText(tr("Record"));
    m_stop->setText(tr("Stop"));
}

QString DigitizeToolBar::defaultRecordingName() const
{
    const QString last = m_fileName;
    const QString folder = last.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                          : QFileInfo(last).absolutePath();
    // The default name goes in the last file's folder, or in Documents when no file was chosen,
    // and is named by the local time with the .vrraw ending.
    return folder + '/' + QDateTime::currentDateTime().toString("yyyy-MM-dd_hh.mm.ss") + ".vrraw";
}
