/*
 * Builds the firmware window and drives one burn at a time: Start hands the chosen port and file
 * name to the burn thread, and the thread's finished signal gives the controls back. The thread
 * reports through posted custom events: message events write the log or the state label, and
 * progress events set the bar's range and value and enable the Break button. m_running marks a run
 * from the click until onFinished, and decides whether the button breaks or starts. Closing asks
 * first while the thread runs, and each way out stops it.
 */
#include "firmware/MainDialog.h"

#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/PostedEvents.h"
#include "base/Theme.h"
#include "comm/SerialComboBox.h"
#include "firmware/BurnEvents.h"
#include "firmware/BurnThread.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace firmware {

MainDialog::MainDialog(QWidget* parent, std::shared_ptr<const LinkClock> clock)
    : QDialog(parent)
    , m_serial(new SerialComboBox(this))
    , m_fileName(new QLineEdit(this))
    , m_browse(new QPushButton(tr("&Browse..."), this))
    , m_state(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_log(new QTextEdit(this))
    , m_thread(new BurnThread(this, std::move(clock)))
{
    setObjectName(QStringLiteral("MainDialog"));
    setWindowTitle(QStringLiteral("%1 v%2").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
    m_serial->setObjectName(QStringLiteral("cbSerial"));
    m_fileName->setObjectName(QStringLiteral("eFilename"));
    m_browse->setObjectName(QStringLiteral("btnBrowse"));
    m_state->setObjectName(QStringLiteral("lblState"));
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_log->setObjectName(QStringLiteral("textLog"));
    m_log->setReadOnly(true);

    auto* grid = new QGridLayout;
    auto* serialLabel = new QLabel(tr("&Serial port:"), this);
    serialLabel->setBuddy(m_serial);
    grid->addWidget(serialLabel, 0, 0);
    grid->addWidget(m_serial, 0, 1, 1, 2);
    auto* fileLabel = new QLabel(tr("&Firmware file:"), this);
    fileLabel->setBuddy(m_fileName);
    grid->addWidget(fileLabel, 1, 0);
    grid->addWidget(m_fileName, 1, 1);
    grid->addWidget(m_browse, 1, 2);

    auto* stateRow = new QHBoxLayout;
    stateRow->addWidget(m_state);
    stateRow->addWidget(m_progress, 1);
    // Range 0 to 1 at value 0 shows an empty bar until the thread posts its Minimum and Maximum;
    // label and bar stay hidden until a StateLabel event with text.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_state->hide();
    m_progress->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Kept so setControlsEnabled can disable Close during a run; its rejected signal still goes
    // through reject, which asks first.
    m_close = buttons->button(QDialogButtonBox::Close);
    m_start = buttons->addButton(tr("&Start programming"), QDialogButtonBox::ActionRole);
    m_start->setObjectName(QStringLiteral("btnStart"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(stateRow);
    layout->addWidget(m_log, 1);
    layout->addWidget(buttons);
    resize(539, 389);

    connect(m_browse, &QPushButton::clicked, this, &MainDialog::browse);
    connect(m_start, &QPushButton::clicked, this, &MainDialog::startOrBreak);
    connect(buttons, &QDialogButtonBox::rejected, this, &MainDialog::reject);
    connect(m_thread, &QThread::finished, this, &MainDialog::onFinished);
}

MainDialog::~MainDialog()
{
    // m_thread is a child of the dialog and is deleted after this body; a QThread destroyed while
    // still running is fatal in Qt, so a run is stopped first.
    if (m_thread->isRunning())
        m_thread->stop();
}

void MainDialog::browse()
{
    const QString name = askOpenFileName(this, tr("Open File"), m_fileName->text(),
                                         tr("Firmware files (*.txt);;All files (*.*)"));
    // An empty name means the file dialog was cancelled, so the field keeps its text.
    if (!name.isEmpty())
        m_fileName->setText(name);
}

void MainDialog::startOrBreak()
{
    // Until the run's end has come through, the button is Break, also when
    // the thread has just finished.
    if (m_running) {
        // m_running and the controls are reset only by onFinished, so a second click before the
        // finished signal arrives calls stop again instead of starting a run.
        m_thread->stop();
        return;
    }
    m_running = true;
    // Start is disabled too; it becomes usable as Break only when the thread posts a BreakEnabled
    // event with a nonzero value.
    setControlsEnabled(false);
    m_start->setText(tr("&Break"));
    m_thread->start(m_serial->currentPort(), m_fileName->text());
}

void MainDialog::onFinished()
{
    m_running = false;
    // Only the value goes back to 0; minimum and maximum stay as the last run set them until the
    // next run's events change them.
    m_progress->setValue(0);
    setControlsEnabled(true);
    m_start->setText(tr("&Start programming"));
}

void MainDialog::setControlsEnabled(bool enabled)
{
    m_serial->setEnabled(enabled);
    m_fileName->setEnabled(enabled);
    m_browse->setEnabled(enabled);
    m_start->setEnabled(enabled);
    m_close->setEnabled(enabled);
}

// Enter must not break a burn off: No is the default.
bool MainDialog::mayClose()
{
    if (!m_thread->isRunning())
        return true;
    return askQuestion(this, tr("Close"), tr("An operation is still in progress.\nAre you sure you want to exit?"),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void MainDialog::reject()
{
    if (!mayClose())
        return;
    // Checked again because the thread can finish while the question box is open.
    if (m_thread->isRunning())
        m_thread->stop();
    QDialog::reject();
}

void MainDialog::closeWithoutQuestion()
{
    // The same steps as reject without mayClose, so a termination signal never waits on a modal
    // question.
    if (m_thread->isRunning())
        m_thread->stop();
    QDialog::reject();
}

void MainDialog::appendLine(const QString& html)
{
    // A cursor on the document, not the edit's own, so the operator's clicks or selection do not
    // decide where lines go; a new block only when the log has text, so the first line has no
    // blank one before it.
    QTextCursor cursor(m_log->document());
    cursor.movePosition(QTextCursor::End);
    if (!m_log->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertHtml(html);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

void MainDialog::customEvent(QEvent* event)
{
    acquirePosted(event);
    if (event->type() == BurnMessageEvent::eventType) {
        const auto* message = static_cast<BurnMessageEvent*>(event);
        switch (message->kind) {
        case BurnMessageEvent::Log: appendLine(message->text); break;
        case BurnMessageEvent::Error: appendLine(coloredText(isDarkTheme(), message->text)); break;
        case BurnMessageEvent::StateLabel:
            m_state->setText(message->text);
            // An empty text hides both the label and the bar; any text shows both.
            m_state->setVisible(!message->text.isEmpty());
            m_progress->setVisible(!message->text.isEmpty());
            break;
        default: break;
        }
    } else if (event->type() == BurnProgressEvent::eventType) {
        const auto* progress = static_cast<BurnProgressEvent*>(event);
        switch (progress->kind) {
        case BurnProgressEvent::Value: m_progress->setValue(progress->value); break;
        case BurnProgressEvent::Minimum: m_progress->setMinimum(progress->value); break;
        case BurnProgressEvent::Maximum: m_progress->setMaximum(progress->value); break;
        case BurnProgressEvent::BreakEnabled: m_start->setEnabled(progress->value != 0); break;
        default: break;
        }
    } else {
        // Other event types go to the base handler and are not accepted here.
        QDialog::customEvent(event);
        return;
    }
    event->accept();
}

void MainDialog::changeEvent(QEvent* event)
{
    // Both a palette and a theme change can switch between light and dark, so each passes the
    // current state on; the base handler runs in every case.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ThemeChange)
        updateDarkTheme(isDarkTheme());
    QDialog::changeEvent(event);
}

} // namespace firmware
