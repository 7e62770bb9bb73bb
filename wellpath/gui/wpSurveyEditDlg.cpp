/*
 * Edits a working copy of one survey station: its depths, its directions and, for a full survey,
 * the six sensor values, plus its flags, tool, time and comment. Each edit goes into m_station
 * first. refresh() then recomputes the station against the well's expected field when asked and
 * reloads the widgets from it under signal blockers, so the widgets follow the station and loading
 * never feeds back. The flags decide what shows and what is enabled: the tie-in rows, the sensor
 * group, and which editors a decoded or interpolated station keeps. Each setStation or setDateTime
 * snapshots the shown state, and heldChanges compares against that snapshot.
 */
#include "wellpath/gui/wpSurveyEditDlg.h"

#include "base/LanguageLocale.h"
#include "base/MessageBoxes.h"
#include "base/ValueText.h"
#include "project/SurveyParamNames.h"
#include "project/WellData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <vector>

using namespace SurveyParam;

namespace {

constexpr int EditorMaxLength = 16;
// Group membership decides where each editor sits; DepthIds also lists the editors that stay
// enabled on a decoded or interpolated station.
constexpr std::array DepthIds {MD, TVD, North, East};
constexpr std::array DirectionIds {Inc, AZabs, AZraw, Gt, Bt, Dip, Ubat, Td};
constexpr std::array SensorIds {Gx, Gy, Gz, Bx, By, Bz};
// Given on a tie-in only; always editable, also on a decoded station.
constexpr std::array TieInIds {TVD, North, East};
// Shown computed, not typed, with a full survey.
constexpr std::array ComputedIds {Inc, AZabs, AZraw, Gt, Bt, Dip};

template <size_t N>
bool contains(const std::array<SurveyParam::Id, N>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

QString editorText(int id, double value)
{
    return isPresent(value) ? QString::number(value, 'f', surveyParamDecimals(id) + 1) : QString();
}

} // namespace

wpSurveyEditDlg::wpSurveyEditDlg(QWidget* parent, const WellData* wellData)
    : QDialog(parent)
    , m_wellData(wellData)
    , m_dateEdit(new QDateTimeEdit(this))
    , m_toolCombo(new QComboBox(this))
    , m_tieInCheck(new QCheckBox(tr("&Tie-in"), this))
    , m_fullSurveyCheck(new QCheckBox(tr("&Full survey"), this))
    , m_compensationCheck(new QCheckBox(tr("&Magnetic interference compensation"), this))
    , m_commentEdit(new QLineEdit(this))
{
    // Until setStation is called, the dialog edits a new valid station of the SensorUvk type.
    m_station.flags = SurveyFlag::Valid | SurveyFlag::SensorUvk;
    m_compensationCheck->setToolTip(tr("The short collar solution is a mathematical method of reducing azimuth "
                                       "errors caused by magnetic interference from the BHA"));
    for (const auto& [type, name] : surveySensorTypes())
        m_toolCombo->addItem(name, uint(type));

    // Month names in the language in use, whatever the system's locale would show.
    m_dateEdit->setLocale(languageLocale());
    m_dateEdit->setDisplayFormat(QStringLiteral("d MMM yyyy HH:mm:ss"));
    auto* dateRow = new QHBoxLayout;
    auto* dateLabel = new QLabel(tr("&Date"), this);
    dateLabel->setBuddy(m_dateEdit);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(m_dateEdit, 1);

    // makeGroup points form at the new group's layout, so each group's rows must be added before
    // the next makeGroup call.
    QFormLayout* form = nullptr;
    auto* groups = new QHBoxLayout;
    QFrame* depthGroup = makeGroup(form);
    for (int id : DepthIds)
        addEditor(form, id);
    form->addRow(m_tieInCheck);
    groups->addWidget(depthGroup);

    QFrame* directionGroup = makeGroup(form);
    for (int id : DirectionIds)
        addEditor(form, id);
    form->addRow(m_fullSurveyCheck);
    groups->addWidget(directionGroup);
    // The station's mathematics always derive AZabs (AZraw, or its short-collar
    // correction): a typed value would be overwritten, so it is shown, not typed.
    m_editors.value(AZabs)->setReadOnly(true);
    m_editors.value(AZabs)->setToolTip(tr("Computed: AZraw, or its magnetic interference compensation"));

    m_sensorGroup = makeGroup(form);
    form->addRow(tr("&Tool"), m_toolCombo);
    for (int id : SensorIds)
        addEditor(form, id);
    form->addRow(m_compensationCheck);
    groups->addWidget(m_sensorGroup);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_commentEdit, 1);
    bottomRow->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addLayout(groups);
    layout->addLayout(bottomRow);

    // Connected before the first load; loadWidgets blocks these signals while it fills the
    // widgets, so loading never writes back.
    connectEditors();
    connect(m_commentEdit, &QLineEdit::textChanged, this, [this](const QString& text) { m_station.comment = text; });
    connect(m_dateEdit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& time) { m_station.time = time; });
    // Tie-in and full survey change only which rows show, so they neither recompute nor reload;
    // compensation changes the derived AZabs, so it does both.
    connect(m_fullSurveyCheck, &QCheckBox::toggled, this,
            [this](bool on) { toggleFlag(SurveyFlag::FromSensors, on, 0); });
    connect(m_tieInCheck, &QCheckBox::toggled, this, [this](bool on) { toggleFlag(SurveyFlag::TieIn, on, 0); });
    connect(m_compensationCheck, &QCheckBox::toggled, this,
            [this](bool on) { toggleFlag(SurveyFlag::ShortCollar, on, LoadWidgets | Recompute); });
    connect(m_toolCombo, &QComboBox::currentIndexChanged, this, &wpSurveyEditDlg::onToolChanged);
    // Taken after the first load, so the initial values count as no change.
    refresh(LoadWidgets);
    m_shownAtStart = shownState();
}

wpSurveyEditDlg::~wpSurveyEditDlg() = default;

QFrame* wpSurveyEditDlg::makeGroup(QFormLayout*& form)
{
    auto* group = new QFrame(this);
    group->setFrameShape(QFrame::StyledPanel);
    group->setFrameShadow(QFrame::Plain);
    auto* layout = new QVBoxLayout(group);
    form = new QFormLayout;
    layout->addLayout(form);
    return group;
}

void wpSurveyEditDlg::addEditor(QFormLayout* form, int id)
{
    const QString name = surveyParamName(id);
    auto* editor = new QLineEdit(this);
    editor->setMaxLength(EditorMaxLength);
    editor->setObjectName(name);
    auto* label = new QLabel(name, this);
    label->setBuddy(editor);
    form->addRow(label, editor);
    // Labels are kept by id too, so setRowVisible can hide a whole row.
    m_editors.insert(id, editor);
    m_labels.insert(id, label);
}

void wpSurveyEditDlg::connectEditors()
{
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
        const int id = it.key();
        connect(it.value(), &QLineEdit::editingFinished, this, [this, id] { onEditingFinished(id); });
    }
}

void wpSurveyEditDlg::setStation(const SurveyStation& station)
{
    m_station = station;
    refresh(LoadWidgets);
    m_shownAtStart = shownState();
}

void wpSurveyEditDlg::setDateTime(const QDateTime& time)
{
    m_station.time = time;
    refresh(LoadWidgets);
    m_shownAtStart = shownState();
}

// Editors come in ascending id order from the map, then each check as 0 or 1, the tool index, the
// date text and the comment; the list is only ever compared whole.
QStringList wpSurveyEditDlg::shownState() const
{
    QStringList shown;
    for (const QLineEdit* editor : m_editors)
        shown << editor->text();
    for (const QCheckBox* check : {m_tieInCheck, m_fullSurveyCheck, m_compensationCheck})
        shown << QString::number(check->isChecked());
    shown << QString::number(m_toolCombo->currentIndex()) << m_dateEdit->text() << m_commentEdit->text();
    return shown;
}

int wpSurveyEditDlg::heldChanges() const
{
    return shownState() != m_shownAtStart ? 1 : 0;
}

void wpSurveyEditDlg::onEditingFinished(int id)
{
    // The value is stored first. The recompute then derives what depends on it, and the reload
    // rewrites every editor, this one included, in editorText's format.
    m_station.values[size_t(id)] = typedValue(m_editors.value(id)->text());
    refresh(LoadWidgets | Recompute);
}

void wpSurveyEditDlg::toggleFlag(uint32_t flag, bool on, int refreshMask)
{
    if (on)
        m_station.flags |= flag;
    else
        m_station.flags &= ~flag;
    refresh(refreshMask);
}

void wpSurveyEditDlg::onToolChanged(int index)
{
    // The item data is the sensor type that the combo was filled with from surveySensorTypes.
    m_station.setSensorType(m_toolCombo->itemData(index).toUInt());
    refresh(LoadWidgets | Recompute);
}

void wpSurveyEditDlg::refresh(int mask)
{
    // Without well data, the expected Be and Dip go in as absent values.
    if (mask & Recompute)
        recomputeStation(m_station, m_wellData ? m_wellData->be : MwdNullValue, m_wellData ? m_wellData->dip : MwdNullValue);
    if (mask & LoadWidgets)
        loadWidgets();
    const bool tieIn = m_station.flags & SurveyFlag::TieIn;
    const bool fromSensors = m_station.flags & SurveyFlag::FromSensors;
    // Runs on every refresh, with or without a reload, so a flag toggle shows and hides rows at
    // once.
    for (int id : TieInIds)
        setRowVisible(id, tieIn);
    m_sensorGroup->setVisible(fromSensors);
    // On a read-only station, loadWidgets already disabled these editors and they stay disabled;
    // otherwise a full survey disables the values it shows computed.
    if (!m_readOnly) {
        for (int id : ComputedIds)
            m_editors.value(id)->setEnabled(!fromSensors);
    }
    // Hidden rows and the sensor group change the size the dialog needs.
    adjustSize();
}

void wpSurveyEditDlg::loadWidgets()
{
    // The blockers live until the function returns, so filling the widgets fires none of the
    // constructor's handlers, which would write back into the station and refresh again.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QObject* widget : std::initializer_list<QObject*> {m_tieInCheck, m_fullSurveyCheck, m_compensationCheck,
                                                            m_toolCombo, m_dateEdit, m_commentEdit})
        blockers.push_back(std::make_unique<QSignalBlocker>(widget));
    for (QLineEdit* editor : std::as_const(m_editors))
        blockers.push_back(std::make_unique<QSignalBlocker>(editor));

    const uint32_t flags = m_station.flags;
    m_tieInCheck->setChecked(flags & SurveyFlag::TieIn);
    m_fullSurveyCheck->setChecked(flags & SurveyFlag::FromSensors);
    m_compensationCheck->setChecked(flags & SurveyFlag::ShortCollar);
    // findData gives -1 for a sensor type the combo lacks, which leaves no tool selected.
    m_toolCombo->setCurrentIndex(m_toolCombo->findData(uint(flags & SurveyFlag::SensorTypeMask)));
    // A decoded or interpolated station is read-only: only MD, TVD, North and East stay editable.
    m_readOnly = flags & (SurveyFlag::Decoded | SurveyFlag::Interpolated);
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
        it.value()->setEnabled(!m_readOnly || contains(DepthIds, it.key()));
        it.value()->setText(editorText(it.key(), m_station.value(it.key())));
    }
    // An interpolated station may not change compensation or tie-in; a decoded one still may.
    const bool interpolated = flags & SurveyFlag::Interpolated;
    m_compensationCheck->setEnabled(!interpolated);
    m_tieInCheck->setEnabled(!interpolated);
    m_fullSurveyCheck->setEnabled(!m_readOnly);
    m_dateEdit->setDateTime(m_station.time);
    m_commentEdit->setText(m_station.comment);
}

void wpSurveyEditDlg::accept()
{
    // A tie-in's position is taken whole or not at all: a part of it would stand in the
    // table while the path placed the station elsewhere.
    if (m_station.flags & SurveyFlag::TieIn) {
        // Example: with TVD typed and North and East empty, TVD is listed as given and the other
        // two as empty, and focus goes to North, the first empty id in TieInIds order.
        QStringList given;
        QStringList empty;
        int firstEmpty = -1;
        for (int id : TieInIds) {
            const bool present = isPresent(m_station.values[size_t(id)]);
            (present ? given : empty) << surveyParamName(id);
            if (!present && firstEmpty == -1)
                firstEmpty = id;
        }
        if (!given.isEmpty() && !empty.isEmpty()) {
            // Focus moves only if the warning came back with a button; either way the dialog stays
            // open.
            if (showWarning(this, windowTitle(),
                            tr("A tie-in takes its position whole: given %1, empty %2. Type all of "
                               "TVD, +N/-S and +E/-W, or clear them all for the path to place the station.")
                                .arg(given.join(QStringLiteral(", ")), empty.join(QStringLiteral(", "))))
                != QMessageBox::NoButton)
                m_editors.value(firstEmpty)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    QDialog::accept();
}

void wpSurveyEditDlg::setRowVisible(int id, bool visible)
{
    m_editors.value(id)->setVisible(visible);
    m_labels.value(id)->setVisible(visible);
}

void wpSurveyEditDlg::closeEvent(QCloseEvent* event)
{
    // Leaving a field by closing the dialog must not change the station.
    for (QLineEdit* editor : std::as_const(m_editors))
        disconnect(editor, &QLineEdit::editingFinished, this, nullptr);
    QDialog::closeEvent(event);
}

void wpSurveyEditDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus starts on MD, the first depth editor, and falls back to the comment when no MD editor
    // exists.
    QWidget* first = m_editors.value(MD, nullptr);
    (first ? first : static_cast<QWidget*>(m_commentEdit))->setFocus(Qt::OtherFocusReason);
}
