/*
 * Maps time to depth for one logging table: the user picks time-depth text files as the source and
 * a table as the destination, and OK writes depths into the table through TimeDepthMapping.
 * Choosing "From file..." reads the files into sourcePairs, which starts empty and is what apply
 * maps by. Choosing a destination fills the offset from the session and shows the table's time and
 * depth spans. onAccepted closes the dialog first and then calls apply, which reads the settings
 * from the still-existing widgets and reports what was mapped, erased or left alone.
 */
#include "logs/lwdTimeDepthMapDlg.h"

#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/ShownText.h"
#include "base/WidgetHelpers.h"
#include "logs/LoggingSession.h"
#include "logs/TimeDepthMapping.h"
#include "project/gui/UnsavedRowsWarning.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

// The range is set before the value, so a starting value outside the spin box's default range is
// not clamped.
QDoubleSpinBox* spinBox(QWidget* parent, double low, double high, double value)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(2);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

// The trailing stretch keeps the widget at its size hint on the left instead of filling the row.
QHBoxLayout* leftAligned(QWidget* widget, const char* name)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->addWidget(widget);
    row->addStretch();
    return row;
}

} // namespace

// Every widget is parented to the dialog. The offset starts at 0, the depth interval at 2 (range
// 0..99999) and the time interval at 60 (range 0..9999999).
lwdTimeDepthMapDlg::lwdTimeDepthMapDlg(QWidget* parent)
    : QDialog(parent)
    , m_source(new QComboBox(this))
    , m_sourceStats(new QLabel(this))
    , m_destination(new QComboBox(this))
    , m_destinationStats(new QLabel(this))
    , m_offset(spinBox(this, -9999999.99, 9999999.99, 0.0))
    , m_resetUndefined(new QCheckBox(tr("Reset undefined depths"), this))
    , m_maxDepth(spinBox(this, 0, 99999, 2.0))
    , m_maxTime(spinBox(this, 0, 9999999, 60.0))
{
    nameWidgets({{m_source, "cbSrc"}, {m_sourceStats, "lSrcStats"}, {m_destination, "cbDst"},
                 {m_destinationStats, "lDstStat"}, {m_offset, "eDstOff2Bit"}, {m_resetUndefined, "cbResetUndefined"},
                 {m_maxDepth, "eMaxIntpDepth"}, {m_maxTime, "eMaxIntpTime"}});
    setWindowTitle(tr("Depth Mapping"));

    auto* sourceBox = new QGroupBox(tr("Source"), this);
    sourceBox->setObjectName(QStringLiteral("groupBox"));
    auto* sourceLayout = new QVBoxLayout(sourceBox);
    sourceLayout->addLayout(leftAligned(m_source, "horizontalLayout"));
    sourceLayout->addWidget(m_sourceStats);

    auto* destinationBox = new QGroupBox(tr("Destination"), this);
    destinationBox->setObjectName(QStringLiteral("groupBox_2"));
    auto* destinationForm = new QFormLayout(destinationBox);
    destinationForm->addRow(leftAligned(m_destination, "horizontalLayout_2"));
    destinationForm->addRow(m_destinationStats);
    destinationForm->addRow(tr("Offset to bit:"), m_offset);
    destinationForm->addRow(m_resetUndefined);

    auto* limitsBox = new QGroupBox(tr("Maximum interpolation interval"), this);
    limitsBox->setObjectName(QStringLiteral("groupBox_3"));
    auto* limitsForm = new QFormLayout(limitsBox);
    limitsForm->addRow(tr("Depth:"), m_maxDepth);
    limitsForm->addRow(tr("Time:"), m_maxTime);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    layout->addWidget(sourceBox);
    layout->addWidget(destinationBox);
    layout->addWidget(limitsBox);
    layout->addStretch();
    layout->addWidget(buttons);

    // The signals are connected before any items are added. The first item added to each empty
    // combo makes it emit currentIndexChanged, so onDestinationChanged fills the offset and stats
    // for the first table on its own.
    connect(buttons, &QDialogButtonBox::accepted, this, &lwdTimeDepthMapDlg::onAccepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_source, &QComboBox::currentIndexChanged, this, &lwdTimeDepthMapDlg::onSourceChanged);
    connect(m_destination, &QComboBox::currentIndexChanged, this, &lwdTimeDepthMapDlg::onDestinationChanged);

    m_resetUndefined->setChecked(true);
    // Item data 0 is only a prompt. onSourceChanged acts only on data 1.
    m_source->addItem(tr("Select source"), 0);
    m_source->addItem(tr("From file..."), 1);
    for (const MwdTrackHeader& header : MwdTables::instance()->headers())
        m_destination->addItem(header.name, header.trackId);
}

// An empty destination combo has no current data, so this gives null without asking MwdTables.
MwdTable* lwdTimeDepthMapDlg::currentDestination() const
{
    const QVariant id = m_destination->currentData();
    return id.isValid() ? MwdTables::instance()->table(id.toInt()) : nullptr;
}

// Chosen files are read in order and their pairs are concatenated. Empty names are skipped. Any
// file that reports an error stops the whole choice with a warning, leaving sourcePairs unchanged.
void lwdTimeDepthMapDlg::onSourceChanged()
{
    if (m_source->currentData().toInt() != 1)
        return;
    const QStringList files = askOpenFileNames(this, windowTitle(), QString(),
                                               tr("Text files (*.txt  *.csv);;All Files (*)"));
    QList<TimeDepthPair> pairs;
    QStringList yieldingNothing;
    for (const QString& file : files) {
        if (file.isEmpty())
            continue;
        QString error;
        const QList<TimeDepthPair> read = readTimeDepthFile(file, &error);
        // A file refused is not taken as one without times: the source stays as it was.
        if (!error.isEmpty()) {
            showWarning(this, windowTitle(),
                        tr("The file %1 cannot be read: %2\nThe source stays as it was.")
                            .arg(QDir::toNativeSeparators(file), error));
            return;
        }
        if (read.isEmpty())
            yieldingNothing << QFileInfo(file).fileName();
        pairs.append(read);
    }
    // When some files gave pairs and others gave none, the empty ones are named. A NoButton result
    // from that message drops the whole choice.
    if (!pairs.isEmpty() && !yieldingNothing.isEmpty()
        && showInformation(this, windowTitle(),
                           tr("No time and depth were read from %1; the other files make the source.")
                               .arg(shortNameList(yieldingNothing)))
               == QMessageBox::NoButton)
        return;
    // A cancelled file dialog gives no files and therefore no message. Files that all read empty
    // give a warning.
    if (pairs.isEmpty()) {
        if (!files.isEmpty())
            showWarning(this, windowTitle(),
                        tr("No time and depth were read from the chosen files; the source stays as it was."));
        return;
    }
    // The new pairs replace any earlier source rather than adding to it.
    sourcePairs = pairs;
    m_sourceStats->setText(timeDepthStatsText(timeDepthStats(sourcePairs)));
}

// Column 0 gives the time span and column 1 the MD span, matching the system column ids used by
// lwdTableView. With no table, only the offset is reset and the stats label keeps its text.
void lwdTimeDepthMapDlg::onDestinationChanged()
{
    MwdTable* table = currentDestination();
    if (!table) {
        m_offset->setValue(0.0);
        return;
    }
    m_offset->setValue(sessionDepthOffset(table->header().trackId));
    TimeDepthStats stats;
    table->columnRange(0, &stats.minTime, &stats.maxTime);
    table->columnRange(1, &stats.minDepth, &stats.maxDepth);
    m_destinationStats->setText(timeDepthStatsText(stats));
}

// With no destination, OK just closes the dialog and maps nothing. With a destination but no
// source, the dialog stays open.
void lwdTimeDepthMapDlg::onAccepted()
{
    MwdTable* destination = currentDestination();
    // Without a source there is nothing to map by: the dialog stays for one to be chosen.
    if (destination && sourcePairs.isEmpty()) {
        showWarning(this, windowTitle(),
                    tr("No depth was mapped: choose the files of time and depth with \"From file...\" first."));
        return;
    }
    // Closed before the mapping runs.
    accept();
    if (destination)
        apply(destination);
}

// A failed mapping reports nothing but what warnIfUnsaved shows.
void lwdTimeDepthMapDlg::apply(MwdTable* destination)
{
    TimeDepthMapping mapping;
    mapping.offsetToBit = m_offset->value();
    mapping.maxDepthStep = m_maxDepth->value();
    mapping.maxTimeStep = m_maxTime->value();
    mapping.resetUndefined = m_resetUndefined->isChecked();
    TimeDepthMapping::Counts counts;
    if (!mapping.apply(*destination, sourcePairs, &counts)) {
        warnIfUnsaved(this, false);
        return;
    }
    // What was erased and what was left alone is told with what was mapped, or with why nothing was.
    QStringList sentences;
    if (counts.erased > 0)
        sentences << tr("Rows whose depth was erased, none being found (\"Reset undefined depths\"): %1.")
                         .arg(counts.erased);
    if (counts.withoutTime > 0)
        sentences << tr("Rows without a date, left alone: %1.").arg(counts.withoutTime);
    // The first sentence is chosen in order. Example: inSpan 0 gives the no-time warning; inSpan 5
    // with mapped 0 gives the interval warning. Example: mapped 120 with erased 3 shows both
    // counts as information. Mapped 120 with nothing erased or undated shows no message at all.
    if (counts.inSpan == 0)
        sentences.prepend(tr("No depth was mapped: no row of the table has a time within the source's time."));
    else if (counts.mapped == 0)
        sentences.prepend(tr("No depth was mapped: around the times of the table's rows the source's steps are "
                             "longer than the maximum interpolation interval or do not go deeper."));
    else if (!sentences.isEmpty())
        sentences.prepend(tr("Rows given a depth: %1.").arg(counts.mapped));
    if (sentences.isEmpty())
        return;
    const QString text = sentences.join(QLatin1Char(' '));
    if (counts.mapped == 0)
        showWarning(this, windowTitle(), text);
    else
        showInformation(this, windowTitle(), text);
}
