/*
 * Edits the current well's row of table wl through a QDataWidgetMapper over a manual-submit
 * QSqlTableModel, with the form built in code. An edit marks the dialog modified and enables
 * Apply. Ok or Apply submits the mapper and then the model, reloads the well and begins a new
 * edit; a refused save is shown and, unless asked to be kept, reverted. The geomagnetic
 * calculator, target editor and bit run editor open as windows of their own. The calculator's
 * results are offered back into the form, and target and run changes refresh the two summary
 * labels. The constructor loads the row before it connects the editors' change signals.
 */
#include "project/gui/WellEditDlg.h"

#include "base/CalendarClock.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/WidgetHelpers.h"
#include "geomag/GeomagDlg.h"
#include "base/WindowOpening.h"
#include "project/gui/BitrunEditDlg.h"
#include "project/MwdBitruns.h"
#include "project/MwdTargets.h"
#include "project/MwdWell.h"
#include "project/gui/MyComboEnumDelegate.h"
#include "project/gui/TargetEditDlg.h"
#include "project/WellData.h"
#include "project/gui/mySelectImageDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// A range wide enough that the wellhead offsets never clamp a stored value.
constexpr double kFar = 999999999.0;
// The wlDlRef value that, with zero wellhead offsets, keeps the advanced group hidden on opening.
constexpr double kDefaultDoglegReference = 10.0;
// 1 gauss is 100000 nT, so a calculator total field of 48000 nT becomes 0.48 G.
constexpr double kNanoteslaPerGauss = 100000.0;

// The texts of the form, in a translation context of their own.
struct WellEditDlgClass {
    Q_DECLARE_TR_FUNCTIONS(WellEditDlgClass)
};

// A QDoubleSpinBox clamps what it is given to [low, high], so the range has to cover every value
// the file may hold.
QDoubleSpinBox* numberBox(int decimals, double low, double high, double step, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(decimals);
    box->setRange(low, high);
    box->setSingleStep(step);
    return box;
}

QToolButton* moreButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    return button;
}

QLabel* panelLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return label;
}

// One form row of several widgets side by side; the first takes the spare width.
QHBoxLayout* rowOf(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    bool first = true;
    for (QWidget* widget : widgets) {
        row->addWidget(widget, first ? 1 : 0);
        first = false;
    }
    return row;
}

// The fewest digits that read back as the same double: 0.1 gives "0.1" and 12.0 gives "12".
QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Not equal in the relative sense: beyond rounding of the same value.
bool differsRelative(double a, double b)
{
    // 45.0 against 45.00000000001: the difference 1e-11 times 1e12 is 10, not above 45, so they
    // are equal. When either value is 0, any difference counts.
    return std::fabs(a - b) * 1e12 > std::min(std::fabs(a), std::fabs(b));
}

bool differsBy(double a, double b, double step)
{
    // An absolute test, used for dip and field with a step of 0.0001, the last decimal of their
    // boxes.
    return std::fabs(a - b) >= step;
}

// A stored value that is not a number counts as different.
bool storedEquals(const QVariant& value, double expected)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return !value.isNull() && ok && number == expected;
}

} // namespace

WellEditDlg::WellEditDlg(QWidget* parent) : ProjectRowsDialog(parent), clock(systemCalendarClock())
{
    // The editors have to exist before eNorthRef is filled and before setUpModel maps them.
    buildForm();
    // Filled before setUpModel's toFirst loads the stored wlNorthRef into the combo.
    for (const auto& [id, name] : WellData::northReferences())
        eNorthRef->addItem(name, id);
    loadCompletions();
    setUpModel();
    // setUpModel's filter selects this well's row.
    const QSqlRecord row = rowModel()->record(0);
    // The advanced group opens by itself when any of its values differs from its default: offsets
    // of 0 and a dogleg reference of 10.
    setAdvancedShown(!storedEquals(row.value(QStringLiteral("wlOrgNS")), 0)
                     || !storedEquals(row.value(QStringLiteral("wlOrgEW")), 0)
                     || !storedEquals(row.value(QStringLiteral("wlDlRef")), kDefaultDoglegReference));
    adjustSize();
    refreshCurrentItems();
    // Starts unmodified with Apply off; the editors' signals are connected only below, so loading
    // the row does not count as a change.
    modified = false;
    bb->button(QDialogButtonBox::Apply)->setEnabled(false);
    // Always editable: an edit begins with what the file holds.
    beginEdit();
    connectEditors();
    // The map link follows the coordinates as they are typed, before any save.
    connect(eLat, &QDoubleSpinBox::valueChanged, this, &WellEditDlg::updateMapLink);
    connect(eLon, &QDoubleSpinBox::valueChanged, this, &WellEditDlg::updateMapLink);
    connect(bb, &QDialogButtonBox::clicked, this, &WellEditDlg::onButtonClicked);
    connect(bLogo, &QToolButton::clicked, this, &WellEditDlg::chooseLogo);
    connect(bGeomag, &QToolButton::clicked, this, &WellEditDlg::openGeomag);
    connect(bTrgEdit, &QToolButton::clicked, this, &WellEditDlg::openTargetEditor);
    connect(bRunEdit, &QToolButton::clicked, this, &WellEditDlg::openBitrunEditor);
    // adjustSize lets the window grow or shrink with the group.
    connect(cbAdvanced, &QCheckBox::toggled, this, [this](bool shown) {
        wAdvanced->setVisible(shown);
        adjustSize();
    });
    // The link for the loaded coordinates; the connections above fire only on later changes.
    updateMapLink();
}

WellEditDlg::~WellEditDlg() = default;

// Replaces the date source that openGeomag passes to the calculator; the constructor starts with
// the system clock.
void WellEditDlg::setCalendarClock(std::shared_ptr<const CalendarClock> calendar)
{
    clock = std::move(calendar);
}

QString WellEditDlg::mapUrl(double latitude, double longitude)
{
    // 'f' with the shortest precision never writes an exponent: 0.00001 stays "0.00001", not
    // "1e-05", so the loc: coordinates stay plain decimals.
    const auto coordinate = [](double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); };
    return QStringLiteral("https://maps.google.com/maps?t=h&z=10&q=loc:%1,%2")
        .arg(coordinate(latitude), coordinate(longitude));
}

void WellEditDlg::buildForm()
{
    setObjectName(QStringLiteral("WellEditDlgClass"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/edit-well.ico")));
    setWindowTitle(WellEditDlgClass::tr("Well settings"));
    resize(540, 604);

    eService = new QLineEdit(this);
    bLogo = moreButton(this);
    eCustomer = new QLineEdit(this);
    eLocation = new QLineEdit(this);
    eField = new QLineEdit(this);
    ePad = new QLineEdit(this);
    eWell = new QLineEdit(this);
    eLat = numberBox(4, -90, 90, 1, this);
    eLon = numberBox(4, -180, 180, 1, this);
    bGeomag = moreButton(this);
    mapLink = new QLabel(this);
    mapLink->setTextFormat(Qt::RichText);
    mapLink->setOpenExternalLinks(true);
    eAltitude = numberBox(2, -9999, 9999, 0.5, this);
    eNorthRef = new QComboBox(this);
    // A declination is any angle of the compass; a narrower range would clamp a stored one.
    eDec = numberBox(4, -180, 180, 0.1, this);
    // Dip is negative in the southern hemisphere.
    eDip = numberBox(4, -90, 90, 0.1, this);
    // In gauss, as the label and the conversion in onGeomagFinished use.
    eBe = numberBox(4, 0, 1, 0.1, this);
    lCurTrg = panelLabel(this);
    bTrgEdit = moreButton(this);
    lCurRun = panelLabel(this);
    bRunEdit = moreButton(this);
    cbAdvanced = new QCheckBox(WellEditDlgClass::tr("Advanced settings"), this);
    wAdvanced = buildAdvancedGroup();
    bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);

    auto* form = new QFormLayout(this);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(WellEditDlgClass::tr("Service Company"), rowOf({eService, bLogo}));
    form->addRow(WellEditDlgClass::tr("Customer"), eCustomer);
    form->addRow(WellEditDlgClass::tr("Location"), eLocation);
    form->addRow(WellEditDlgClass::tr("Field"), eField);
    form->addRow(WellEditDlgClass::tr("Pad"), ePad);
    form->addRow(WellEditDlgClass::tr("Well"), eWell);
    form->addRow(WellEditDlgClass::tr("Latitude/Longitude"), rowOf({eLat, eLon, bGeomag, mapLink}));
    form->addRow(WellEditDlgClass::tr("Altitude"),
                 rowOf({eAltitude, new QLabel(WellEditDlgClass::tr("meters"), this)}));
    form->addRow(WellEditDlgClass::tr("North Reference (<b>North</b>)"), eNorthRef);
    form->addRow(WellEditDlgClass::tr("Declination Angle (<b>Dec</b>)"),
                 rowOf({eDec, new QLabel(WellEditDlgClass::tr("degrees"), this)}));
    form->addRow(WellEditDlgClass::tr("Dip Angle (<b>Dip</b>)"),
                 rowOf({eDip, new QLabel(WellEditDlgClass::tr("degrees"), this)}));
    form->addRow(WellEditDlgClass::tr("Earth's Magnetic Field (<b>Be</b>)"),
                 rowOf({eBe, new QLabel(WellEditDlgClass::tr("Gausses"), this)}));
    auto* targetLabel = new QLabel(WellEditDlgClass::tr("&Target"), this);
    targetLabel->setBuddy(bTrgEdit);
    form->addRow(targetLabel, rowOf({lCurTrg, bTrgEdit}));
    auto* runLabel = new QLabel(WellEditDlgClass::tr("&Run"), this);
    runLabel->setBuddy(bRunEdit);
    form->addRow(runLabel, rowOf({lCurRun, bRunEdit}));
    form->addRow(cbAdvanced);
    form->addRow(wAdvanced);
    form->addRow(bb);

    nameWidgets({
        {eService, "eService"},
        {bLogo, "bLogo"},
        {eCustomer, "eCustomer"},
        {eLocation, "eLocation"},
        {eField, "eField"},
        {ePad, "ePad"},
        {eWell, "eWell"},
        {eLat, "eLat"},
        {eLon, "eLon"},
        {bGeomag, "bGeomag"},
        {mapLink, "mapLink"},
        {eAltitude, "eAltitude"},
        {eNorthRef, "eNorthRef"},
        {eDec, "eDec"},
        {eDip, "eDip"},
        {eBe, "eBe"},
        {lCurTrg, "lCurTrg"},
        {bTrgEdit, "bTrgEdit"},
        {lCurRun, "lCurRun"},
        {bRunEdit, "bRunEdit"},
        {cbAdvanced, "cbAdvanced"},
        {wAdvanced, "wAdvanced"},
        {eWhNS, "eWhNS"},
        {eWhEW, "eWhEW"},
        {eDLRD, "eDLRD"},
        {bb, "bb"},
    });

}

// Called from buildForm before nameWidgets, which names the three editors made here.
QWidget* WellEditDlg::buildAdvancedGroup()
{
    auto* group = new QGroupBox(this);
    eWhNS = numberBox(3, -kFar, kFar, 0.5, group);
    eWhNS->setPrefix(QStringLiteral("(+N/-S) "));
    eWhEW = numberBox(3, -kFar, kFar, 0.5, group);
    eWhEW->setPrefix(QStringLiteral("(+E/-W) "));
    eDLRD = numberBox(2, -9999, 9999, 0.5, group);
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(WellEditDlgClass::tr("Wellhead origin"), rowOf({eWhNS, eWhEW}));
    form->addRow(WellEditDlgClass::tr("Dogleg reference distance"), eDLRD);
    return group;
}

void WellEditDlg::loadCompletions()
{
    // Without the resource the edits get no completion; a malformed document or a missing key
    // gives an empty list for that edit.
    QFile file(QStringLiteral(":/resources/well_names.json"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject lists = QJsonDocument::fromJson(file.readAll()).object();
    const std::pair<const char*, QLineEdit*> fields[] = {
        {"customer", eCustomer}, {"field", eField}, {"location", eLocation}};
    for (const auto& [key, edit] : fields) {
        QStringList words;
        for (const QJsonValue& word : lists.value(QLatin1String(key)).toArray())
            words << word.toString();
        // Parented to the dialog, which owns it; setCompleter does not take ownership.
        auto* completer = new QCompleter(words, this);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        edit->setCompleter(completer);
    }
}

void WellEditDlg::setUpModel()
{
    auto* model = new QSqlTableModel(this, QSqlDatabase::database());
    auto* mapper = new QDataWidgetMapper(this);
    setRowModel(model, mapper);
    model->setTable(QStringLiteral("wl"));
    // Nothing reaches the file until save calls submitAll, and revertAll can still drop the
    // pending changes.
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // Only this well's row; record(0) and toFirst rely on it being row 0.
    model->setFilter(QStringLiteral("wlId=%1").arg(MwdWell::instance()->id()));
    model->select();
    mapper->setModel(model);
    mapper->setItemDelegate(new MyComboEnumDelegate(mapper));
    // Editor values reach the model only when save calls rowMapper()->submit().
    mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    const auto map = [&](QWidget* editor, const char* column) {
        mapper->addMapping(editor, model->fieldIndex(QLatin1String(column)));
    };
    map(eService, "wlServiceCo");
    map(eCustomer, "wlCustomer");
    map(eLocation, "wlLocation");
    map(eField, "wlField");
    map(ePad, "wlPad");
    map(eWell, "wlName");
    map(eLat, "wlLat");
    map(eLon, "wlLon");
    map(eAltitude, "wlAltitude");
    map(eNorthRef, "wlNorthRef");
    map(eDec, "wlDecl");
    map(eDip, "wlDipe");
    map(eBe, "wlBe");
    map(eWhNS, "wlOrgNS");
    map(eWhEW, "wlOrgEW");
    map(eDLRD, "wlDlRef");
    // Loads row 0 into the editors.
    mapper->toFirst();
}

void WellEditDlg::setAdvancedShown(bool shown)
{
    cbAdvanced->setChecked(shown);
    wAdvanced->setVisible(shown);
}

void WellEditDlg::connectEditors()
{
    for (QLineEdit* edit : {eService, eCustomer, eLocation, eField, ePad, eWell})
        connect(edit, &QLineEdit::textChanged, this, &WellEditDlg::markModified);
    for (QDoubleSpinBox* box : {eLat, eLon, eAltitude, eDec, eDip, eBe, eWhNS, eWhEW, eDLRD})
        connect(box, &QDoubleSpinBox::valueChanged, this, &WellEditDlg::markModified);
    connect(eNorthRef, &QComboBox::currentIndexChanged, this, &WellEditDlg::markModified);
}

void WellEditDlg::markModified()
{
    modified = true;
    bb->button(QDialogButtonBox::Apply)->setEnabled(true);
}

void WellEditDlg::refreshCurrentItems()
{
    // Without an open project the labels keep their text.
    if (!onOpenProject())
        return;
    // Asking for the current items makes them when the well has none.
    const MwdBitruns::Item* run = MwdBitruns::instance()->current();
    // Run 3 with a DAO of 12.5 shows "#3 [DAO:12.5°]".
    lCurRun->setText(tr("<b>#%1</b> [DAO:%2\u00B0]").arg(run->brNo).arg(shortest(run->dpDAO)));
    const MwdTargets::Item* target = MwdTargets::instance()->current();
    lCurTrg->setText(tr("<b>%1</b> [TVD=%2 VS=%3 Dir=%4\u00B0]")
                         .arg(target->name.toHtmlEscaped(), shortest(target->tvd), shortest(target->vs),
                              QString::number(target->direction, 'f', 2)));
}

// The current run and target are described in the language of the texts.
void WellEditDlg::changeEvent(QEvent* event)
{
    // mapLink is tested so that an event arriving before buildForm made it does nothing.
    if (event->type() == QEvent::LanguageChange && mapLink) {
        refreshCurrentItems();
        updateMapLink();
    }
    QDialog::changeEvent(event);
}

void WellEditDlg::updateMapLink()
{
    // The URL is HTML-escaped because it sits inside an href attribute; its & becomes &amp;.
    mapLink->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                         .arg(mapUrl(eLat->value(), eLon->value()).toHtmlEscaped(), tr("Map")));
}

void WellEditDlg::onButtonClicked(QAbstractButton* button)
{
    const QDialogButtonBox::StandardButton which = bb->standardButton(button);
    // Cancel closes without saving; Ok and Apply save, and any other button is ignored.
    if (which == QDialogButtonBox::Cancel) {
        reject();
        return;
    }
    if (which != QDialogButtonBox::Ok && which != QDialogButtonBox::Apply)
        return;
    // Without an open project nothing is saved and Ok does not close the window.
    if (!onOpenProject())
        return;
    const bool closeAfter = which == QDialogButtonBox::Ok;
    // With nothing modified, the editors are loaded from the model row again instead of saving.
    if (modified)
        save();
    else
        rowMapper()->toFirst();
    if (closeAfter)
        accept();
}

bool WellEditDlg::saveHeldEdit()
{
    // Keeps a refused edit so the step that is closing the window can decide; the result says
    // whether the file took it.
    return save(true);
}

bool WellEditDlg::save(bool keepRefusedEdit)
{
    const QString failure = tr("<b>Could not update changes</b><br>");
    QString error;
    // The mapper goes first, writing the editor values into the model row, and then the model
    // writes to the file; a mapper refusal is reported as invalid input.
    if (!rowMapper()->submit())
        error = failure + tr("Input data is invalid");
    else if (!rowModel()->submitAll())
        error = failure + rowModelError();
    if (error.isEmpty()) {
        // The well is read again from the file, so it holds what was just saved.
        MwdWell::instance()->reload();
        modified = false;
        bb->button(QDialogButtonBox::Apply)->setEnabled(false);
        rowMapper()->toFirst();
        beginEdit();
        return true;
    }
    // Refused as the window closes, the edit stays for the step that closed it.
    if (!showDatabaseError(error) || keepRefusedEdit)
        return false;
    // The model's pending changes are dropped and the editors show the stored row again.
    rowModel()->revertAll();
    rowMapper()->toFirst();
    beginEdit();
    return false;
}

void WellEditDlg::chooseLogo()
{
    if (!onOpenProject())
        return;
    // The logo has no editor: it is set on the model's wlLogo cell directly and marked modified,
    // so the next Ok or Apply saves it.
    const QModelIndex logo = rowModel()->index(0, rowModel()->fieldIndex(QStringLiteral("wlLogo")));
    const std::optional<QPixmap> picture =
        modalAnswer(new mySelectImageDlg(this, WellData::logoFromBytes(logo.data().toByteArray())),
                    [](const mySelectImageDlg& picker) { return picker.picture(); });
    if (!picture)
        return;
    rowModel()->setData(logo, WellData::logoToBytes(*picture), Qt::EditRole);
    markModified();
}

void WellEditDlg::openGeomag()
{
    GeomagDlg* calculator = showSingleWindow<GeomagDlg>([] { return new GeomagDlg; });
    geomag = calculator;
    // UniqueConnection keeps a window that is opened again from being connected twice.
    connect(calculator, &QDialog::finished, this, &WellEditDlg::onGeomagFinished, Qt::UniqueConnection);
    // Seeds the calculator with the form's current position and the clock's date, so unsaved
    // coordinates are used too.
    calculator->setPosition(eLat->value(), eLon->value(), eAltitude->value(), clock->today());
}

void WellEditDlg::onGeomagFinished(int result)
{
    // Only an accepted result, with the calculator still alive and the row model usable, is
    // offered.
    if (result != QDialog::Accepted || !geomag || !rowModelUsable())
        return;
    const double latitude = geomag->latitude();
    const double longitude = geomag->longitude();
    const double dip = geomag->inclination();
    // Converted from nT to G, the unit of eBe: 48000 nT gives 0.48.
    const double field = geomag->totalField() / kNanoteslaPerGauss;
    const double step = 0.0001;
    QString lines;
    const auto line = [&](const QString& text, double value) { lines += text.arg(QString::number(value, 'f', 4)); };
    // Latitude and longitude are compared relatively, dip and field by the 0.0001 step; only the
    // values that differ are listed.
    if (differsRelative(latitude, eLat->value()))
        line(tr("<br>Latitude = <b>%1</b>"), latitude);
    if (differsRelative(longitude, eLon->value()))
        line(tr("<br>Longitude = <b>%1</b>"), longitude);
    if (differsBy(dip, eDip->value(), step))
        line(tr("<br>Dip Angle (Dip) = <b>%1</b>"), dip);
    if (differsBy(field, eBe->value(), step))
        line(tr("<br>Earth's Magnetic Field (Be) = <b>%1</b>"), field);
    // When nothing differs, there is nothing to ask.
    if (lines.isEmpty())
        return;
    if (askQuestion(this, tr("Geomagnetic"), tr("Update well data values?") + QLatin1String("<br>") + lines,
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The declination stays: the operator decides on it apart.
    eLat->setValue(latitude);
    // Each setValue fires valueChanged, so markModified enables Apply; nothing is saved until Ok
    // or Apply.
    eLon->setValue(longitude);
    eDip->setValue(dip);
    eBe->setValue(field);
}

void WellEditDlg::openTargetEditor()
{
    auto* editor = showSingleWindow<TargetEditDlg>([] { return new TargetEditDlg; });
    // The labels follow a target change that has been applied; UniqueConnection keeps repeated
    // openings from stacking connections.
    connect(editor, &TargetEditDlg::dataChanged, this, &WellEditDlg::refreshCurrentItems, Qt::UniqueConnection);
}

void WellEditDlg::openBitrunEditor()
{
    auto* editor = showSingleWindow<BitrunEditDlg>([] { return new BitrunEditDlg; });
    // The same for bit runs: the run label follows each change, and the connection is made once
    // per window.
    connect(editor, &BitrunEditDlg::bitrunChanged, this, &WellEditDlg::refreshCurrentItems, Qt::UniqueConnection);
}
