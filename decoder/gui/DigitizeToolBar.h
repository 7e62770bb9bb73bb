#pragma once

#include "decoder/DigitizeLinks.h"
#include "decoder/RawPressureFile.h"

#include <QFile>
#include <QPointer>
#include <QToolBar>

#include <cstdint>

class QAction;
class QLabel;
class QTimer;

// The "Digitize" tool bar: records the raw samples that reach the decoder
// into a raw pressure file, and replays such a file into the decoder as if
// the samples came live. Every 100 ms tick writes what arrived since the last
// one, or feeds the next at most 80 samples of the file. GUI thread.
class DigitizeToolBar : public QToolBar {
    Q_OBJECT
public:
    enum Mode : uint32_t { Idle = 0, Replaying = 1, Recording = 2 };
    static constexpr size_t maxSamplesPerTick = 80;
    static constexpr int tickMs = 100;
    // Replayed at the pace it was recorded, a recording is never read whole: a year of
    // samples is some 16 GB. A file beyond it is refused unread.
    static constexpr qint64 MaxReplayFileBytes = qint64(16) << 30;

    explicit DigitizeToolBar(DigitizeLinks links, QWidget* parent = nullptr);
    ~DigitizeToolBar() override;

    Mode mode() const { return m_mode; }
    QAction* playAction() const { return m_play; }
    QAction* recordAction() const { return m_record; }
    QAction* stopAction() const { return m_stop; }

    // Starts replaying the file; false when it does not start (the file does
    // not open, live samples are on, or the operator cancels the question).
    bool openReplayFile(const QString& fileName);

public slots:
    void play();
    void record();
    void stop();
    void onTimer();

protected:
    void changeEvent(QEvent* event) override;

private:
    bool startReplay(const QString& fileName);
    bool acceptFileConfiguration();
    bool startRecording(const QString& fileName);
    void replayTick();
    void recordTick();
    bool writeToFile(const std::string& text);
    void failRecording();
    void startTicks();
    void updateActions();
    void retranslate();
    QString defaultRecordingName() const;

    DigitizeLinks m_links;
    QPointer<RawRingGate> m_gate;
    Mode m_mode = Idle;
    QFile m_file;
    QString m_fileName; // of the recording replayed or written, or last chosen
    RawPressureReader m_reader;
    bool m_announce = false;
    uint64_t m_recorded = 0; // ring count up to which samples are in the file
    QTimer* m_timer;
    QAction* m_stop;
    QAction* m_play;
    QAction* m_record;
    QLabel* m_position;
};
