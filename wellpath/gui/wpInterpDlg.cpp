/*
 * Dialog that asks for either one measured depth or a spacing and, on OK, has the track add
 * interpolated stations. The mode combo drives setMode, which relabels the field and resets its
 * text. Each text change re-runs updatePreview, which in Single mode shows the TVD the track
 * interpolates at the typed depth. apply checks the typed value in several steps, warns and keeps
 * the dialog open on each refusal, and reaches accept only after every check passes.
 */
#include "wellpath/gui/wpInterpDlg.h"

#include "base/MessageBoxes.h"
#include "base/NullValue.h"
#include "base/ValueText.h"
#include "wellpath/wpSurveyTrack.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

wpInterpDlg::wpInterpDlg(QWidget* parent, wpSurveyTrack* track)
    : QDialog(parent)
    , m_track(track)
    , m_modeCombo(new QComboBox(this))
    , m_valueLabel(new QLabel(this))
    , m_valueEdit(new QLineEdit(this))
    , m_previewLabel(new QLabel(this))
{
    setWindowTitle(tr("Interpolation"));
    m_modeCombo->addItems({tr("Single"), tr("All")});
    // The buddy lets the label's & mnemonic move the focus to the value field.
    m_valueLabel->setBuddy(m_valueEdit);
    m_previewLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_previewLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* form = new QFormLayout;
    auto* modeLabel = new QLabel(tr("&Survey"), this);
    modeLabel->setBuddy(m_modeCombo);
    form->addRow(modeLabel, m_modeCombo);
    form->addRow(m_valueLabel, m_valueEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_previewLabel);
    layout->addWidget(buttons);

    // The combo index is used directly as a Mode, which holds because the items were added in enum
    // order: "Single" at 0, "All" at 1.
    connect(m_modeCombo, &QComboBox::currentIndexChanged, this, &wpInterpDlg::setMode);
    connect(m_valueEdit, &QLineEdit::textChanged, this, &wpInterpDlg::updatePreview);
    connect(buttons, &QDialogButtonBox::accepted, this, &wpInterpDlg::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // addItems already made index 0 current before this connection existed, so no signal filled
    // the label and text: this call does it by hand.
    setMode(Single);
}

wpInterpDlg::~wpInterpDlg() = default;

void wpInterpDlg::setMode(int mode)
{
    const bool single = mode == Single;
    m_valueLabel->setText(single ? tr("&Depth") : tr("&Interval"));
    // Each mode switch replaces what was typed with that mode's default, 1000 as a depth or 10 as
    // an interval. The new text also emits textChanged, which updates the preview.
    m_valueEdit->setText(single ? QStringLiteral("1000") : QStringLiteral("10"));
    m_previewLabel->setVisible(single);
    updatePreview();
}

void wpInterpDlg::updatePreview()
{
    // In All mode the preview is hidden and keeps whatever text it last had.
    if (m_modeCombo->currentIndex() != Single)
        return;
    const double md = typedValue(m_valueEdit->text());
    // m_track is a QPointer, so a track deleted while the dialog is open reads as null here and
    // the preview shows "---".
    const double tvd = m_track && md != MwdNullValue ? m_track->interpolateAtMd(md) : MwdNullValue;
    // Two decimals: a TVD of 1234.567 shows as "TVD: 1234.57".
    m_previewLabel->setText(tvd == MwdNullValue ? QStringLiteral("---")
                                                : tr("TVD: %1").arg(tvd, 0, 'f', 2));
}

void wpInterpDlg::apply()
{
    const double value = typedValue(m_valueEdit->text());
    const bool single = m_modeCombo->currentIndex() == Single;
    // A depth that is no number would add nothing: the dialog stays for one that is.
    if (single && value == MwdNullValue) {
        showWarning(this, windowTitle(),
                    tr("\"%1\" is no depth: type a number of metres.").arg(m_valueEdit->text().trimmed()));
        return;
    }
    // An interval that is no length would add nothing: the dialog stays for one that is.
    if (!single && !(value > 0.0)) {
        showWarning(this, windowTitle(),
                    tr("An interval of \"%1\" adds no station: type a number of metres above 0.")
                        .arg(m_valueEdit->text().trimmed()));
        return;
    }
    // An interval longer than the track has no depth between its stations.
    if (!single && m_track && m_track->interpolationCount(value) < 1.0L) {
        showWarning(this, windowTitle(),
                    tr("An interval of %1 m adds no station between the stations of this track. "
                       "Choose a shorter interval.")
                        .arg(m_valueEdit->text().trimmed()));
        return;
    }
    // The count is taken before the add so that the All case below can tell whether anything was
    // inserted; without a track it is 0.
    const int before = m_track ? m_track->count() : 0;
    // The bool tells addInterpolatedStations whether value is one depth or a spacing. With no
    // track the add is skipped and the dialog goes straight on to accept.
    if (m_track && value != MwdNullValue && !m_track->addInterpolatedStations(value, single)) {
        // Refused for its count: the dialog stays for a longer interval.
        showWarning(this, windowTitle(),
                    tr("An interval of %1 m asks for about %2 stations, more than the %3 "
                       "one interpolation may add. Choose a longer interval.")
                        .arg(m_valueEdit->text().trimmed(), countText(m_track->interpolationCount(value)),
                             countText(MaxInterpolationDepths)));
        return;
    }
    // Every depth of the grid on a station of the track: nothing added, said, and the dialog stays.
    if (!single && m_track && m_track->count() == before) {
        showInformation(this, windowTitle(),
                        tr("Every depth every %1 m falls on a station of this track: no station was "
                           "added. Choose another interval.")
                            .arg(m_valueEdit->text().trimmed()));
        return;
    }
    // Single mode arrives here after any add, even one on a depth that was already a station,
    // because the unchanged-count check applies only to All.
    accept();
}
