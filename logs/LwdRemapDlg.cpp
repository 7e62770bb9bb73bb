/*
 * Copies one table column into another over an MD range, adding a random offset to each copied
 * value. The constructor fills both combo boxes with the table's column names and restores the
 * last inputs from QSettings; the destructor writes them back. Ok and Apply both run apply(),
 * which checks the inputs, asks for consent, and checks the columns again. It then orders the
 * table by column 1 and rewrites the rows in range. Last, it saves the table.
 */
#include "logs/LwdRemapDlg.h"

#include "base/MessageBoxes.h"
#include "base/WidgetHelpers.h"
#include "base/WindowGeometry.h"
#include "downhole/well/DerivedMappings.h"
#include "logs/LoggingSession.h"
#include "project/MwdTable.h"
#include "project/gui/UnsavedRowsWarning.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>

#include <random>

namespace {

// The QSettings group holding the geometry and every input; restoreSettings reads it and the
// destructor writes it.
constexpr char kSettingsGroup[] = "gui/lwd_remap";

QDoubleSpinBox* spinBox(QWidget* parent, double low, double high)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(2);
    box->setRange(low, high);
    return box;
}

// Uniform in [low, high): the top 24 bits of one output, in single precision.
float randomOffset(std::mt19937& generator, float low, float high)
{
    // The output is shifted down by 8 bits, leaving 24 bits, and divided by 2^24, so unit lies in
    // [0, 1); with the defaults -0.05 and 0.5, a unit of 0.5 gives -0.05 + 0.55 * 0.5 = 0.225.
    const float unit = float(generator() >> 8) / float(1 << 24);
    return low + (high - low) * unit;
}

} // namespace

// m_table is held as a QPointer, so it reads as null once the table is deleted.
LwdRemapDlg::LwdRemapDlg(MwdTable* table, QWidget* parent)
    : QDialog(parent)
    , m_table(table)
    , m_source(new QComboBox(this))
    , m_destination(new QComboBox(this))
    , m_md0(spinBox(this, 0, 99999999))
    , m_md1(spinBox(this, 0, 99999999))
    , m_rnd0(spinBox(this, -1000, 1000))
    , m_rnd1(spinBox(this, -1000, 1000))
    , m_applyCorrection(new QCheckBox(tr("Apply borehole correction"), this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply,
                                     Qt::Horizontal, this))
{
    nameWidgets({{m_source, "cbSrc"}, {m_destination, "cbDst"}, {m_md0, "eMd0"}, {m_md1, "eMd1"}, {m_rnd0, "eRnd0"},
                 {m_rnd1, "eRnd1"}, {m_applyCorrection, "cbApplyCorrection"}, {m_buttons, "bb"}});
    auto* form = new QFormLayout;
    form->addRow(tr("Source:"), m_source);
    form->addRow(tr("Destination:"), m_destination);
    form->addRow(tr("Depth from:"), m_md0);
    form->addRow(tr("Depth to:"), m_md1);
    auto* range = new QHBoxLayout;
    range->addWidget(m_rnd0);
    range->addWidget(m_rnd1);
    form->addRow(tr("RND range"), range);
    auto* grid = new QGridLayout(this);
    grid->addLayout(form, 0, 0);
    grid->addWidget(m_applyCorrection, 1, 0);
    grid->setRowStretch(2, 1);
    grid->addWidget(m_buttons, 3, 0);
    setWindowTitle(tr("Extended petrophysics functions"));

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_buttons, &QDialogButtonBox::clicked, this, &LwdRemapDlg::onButtonClicked);
    // A null table leaves both combo boxes empty, and apply() then returns false at once.
    if (m_table) {
        for (const MwdParam& column : m_table->header().columns) {
            m_source->addItem(column.name);
            m_destination->addItem(column.name);
        }
    }
    restoreSettings();
}

// Saving here keeps whatever the operator last entered, whether the dialog was accepted, rejected
// or closed.
LwdRemapDlg::~LwdRemapDlg()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(kSettingsGroup));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("md0"), m_md0->value());
    settings.setValue(QStringLiteral("md1"), m_md1->value());
    settings.setValue(QStringLiteral("rnd0"), m_rnd0->value());
    settings.setValue(QStringLiteral("rnd1"), m_rnd1->value());
    settings.setValue(QStringLiteral("src"), m_source->currentText());
    settings.setValue(QStringLiteral("dst"), m_destination->currentText());
    settings.setValue(QStringLiteral("recalc"), m_applyCorrection->isChecked());
}

void LwdRemapDlg::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(kSettingsGroup));
    restoreOrFitGeometry(this, settings.value(QStringLiteral("geometry")).toByteArray());
    // Defaults on first use: MD 0 to 0, which apply() rejects until changed, an offset range of
    // -0.05 to 0.5, and the correction on.
    m_md0->setValue(settings.value(QStringLiteral("md0"), 0.0).toDouble());
    m_md1->setValue(settings.value(QStringLiteral("md1"), 0.0).toDouble());
    m_rnd0->setValue(settings.value(QStringLiteral("rnd0"), -0.05).toDouble());
    m_rnd1->setValue(settings.value(QStringLiteral("rnd1"), 0.5).toDouble());
    // A stored name the table lacks makes findText return -1, which leaves the combo box with no
    // selection.
    m_source->setCurrentIndex(m_source->findText(settings.value(QStringLiteral("src")).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_destination->setCurrentIndex(
        m_destination->findText(settings.value(QStringLiteral("dst")).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_applyCorrection->setChecked(settings.value(QStringLiteral("recalc"), true).toBool());
}

void LwdRemapDlg::onButtonClicked(QAbstractButton* button)
{
    // Ok also closes the dialog through accepted, whatever apply returns; Apply runs the copy and
    // leaves the dialog open.
    const QDialogButtonBox::StandardButton which = m_buttons->standardButton(button);
    if (which == QDialogButtonBox::Ok || which == QDialogButtonBox::Apply)
        apply();
}

bool LwdRemapDlg::apply()
{
    // The columns are named: each is found again by its name after the question.
    const auto columnsFound = [this] {
        // The combo texts are looked up in the header each time, so a table that lost or renamed a
        // column fails here.
        return m_table && m_table->header().indexOf(m_source->currentText()) >= 0
            && m_table->header().indexOf(m_destination->currentText()) >= 0;
    };
    if (!m_table)
        return false;
    const double md0 = m_md0->value();
    const double md1 = m_md1->value();
    if (!columnsFound()) {
        showCritical(this, tr("Error"), tr("Invalid source/destination columns"));
        return false;
    }
    // Equal bounds count as empty: 100 to 100 is refused just like 200 to 100.
    if (md1 - md0 <= 0) {
        showCritical(this, tr("Error"), tr("Invalid depth range"));
        return false;
    }
    // Only an explicit Yes goes on; No or closing the box returns false with nothing changed.
    if (askQuestion(this, tr("Copy columns"),
                     tr("Copy data from source to destination?\nWARNING: destination data will be LOST"),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        != QMessageBox::Yes)
        return false;
    // The question runs its own event loop, so the table may have been deleted or changed
    // meanwhile; the QPointer then reads null and nothing is touched.
    if (!columnsFound()) {
        showWarning(this, tr("Copy columns"),
                    tr("The table or its columns changed during the question: nothing was copied."));
        return false;
    }

    // The copy walks the rows by MD; a table the file leaves in another order is not copied.
    if (!m_table->setSortColumn(1) && m_table->header().sortColumn != 1) {
        warnRefused(this, tr("Copy columns"), tr("The sort order could not be stored in the project file."));
        return false;
    }
    // The indexes are taken only now, after the last check, so they match the table as it is at
    // the copy.
    const int src = m_table->header().indexOf(m_source->currentText());
    const int dst = m_table->header().indexOf(m_destination->currentText());
    // Seeded from random_device each run, so two runs over the same rows give different offsets.
    std::mt19937 generator(std::random_device{}());
    const float r0 = float(m_rnd0->value());
    const float r1 = float(m_rnd1->value());
    std::vector<DerivedMapping> mappings;
    if (m_applyCorrection->isChecked())
        mappings = buildDerivedMappings(m_table->header(), sessionBhcSettings());
    for (int row = 0; row < m_table->rowCount(); ++row) {
        MwdRecord record = m_table->record(row);
        // Column 1 is the MD column the table was just sorted by.
        const double md = record.values[1];
        if (md < md0)
            continue;
        // Stops at the first row past md1, which relies on MD not falling further down the rows;
        // rows below md0 are only skipped.
        if (md > md1)
            break;
        const float offset = randomOffset(generator, r0, r1);
        const double value = record.values[size_t(src)];
        // An absent value stays absent: an offset would make it look measured.
        record.values[size_t(dst)] = value == MwdNullValue ? MwdNullValue : value + double(offset);
        // Every rewritten row is flagged, including rows whose source was absent.
        record.flags |= MwdRecord::Modified;
        // The mappings recompute the derived columns from the record as it now stands, destination
        // included.
        applyDerivedMappings(mappings, record);
        m_table->setRecord(row, record);
    }
    // The result is the save's, so a copy that ran but could not be saved returns false after the
    // warning.
    const bool saved = m_table->save();
    warnIfUnsaved(this, saved);
    return saved;
}
