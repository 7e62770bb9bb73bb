/*
 * Computes the World Magnetic Model field for a position, altitude, date and release chosen in a
 * small form, and shows declination, dip and total field as HTML. The decimal spin boxes always
 * hold the position that is computed. In decimal mode they also write their value into the
 * degrees-minutes-seconds edits. In that mode the edits feed the boxes instead, and a text that
 * cannot be read is only marked red. The constructor fills the release list and checks the decimal
 * button before it connects any signal, so nothing is computed while the form is built. After
 * that, each input change ends in recompute, which stores the last result for the getters.
 */
#include "geomag/GeomagDlg.h"

#include "base/NullableDateTimeEdit.h"
#include "geomag/DegreesDms.h"
#include "geomag/GeomagCalculation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One release offered in the combo box: the text shown, and the resource path kept as the item's
// data, which recompute passes on as the coefficient file.
struct ModelChoice {
    const char* text;
    const char* resource;
};

// The releases offered, oldest first; the last is the one chosen at start.
constexpr ModelChoice kModels[] = {
    {"WMMM-2010", ":resources/WMM2010.COF"},
    {"WMMM-2015", ":resources/WMM2015.COF"},
    {"WMM2015v2", ":resources/WMM2015v2.COF"},
    {"WMM2020", ":resources/WMM2020.COF"},
    {"WMM2025", ":resources/WMM2025.COF"},
};

// Marks a degrees-minutes-seconds edit whose text dmsToDegrees rejects; onDmsEdited clears it at
// the next readable text.
const char* const kUnreadableStyle = "QLineEdit { background: rgb(255, 97, 92) }";

// A degree spin box running from -limit to limit with four decimals: 90 for latitude, 180 for
// longitude, so setValue clamps values outside that span.
QDoubleSpinBox* degreesBox(const char* name, double limit, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setSuffix(QString(kDegreeSign));
    box->setDecimals(4);
    box->setRange(-limit, limit);
    return box;
}

// Free text: a fixed-width mask has no room for the sign that a small
// negative angle carries on its minutes or seconds, and would drop it.
QLineEdit* dmsEdit(const char* name, QWidget* parent)
{
    // Leaves room for any width and sign; the placeholder shows zero in the
    // degrees-minutes-seconds form as a format hint.
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(degreesToDms(0));
    return edit;
}

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Fixed-point text with the given number of decimals, e.g. 12.3456 with 2 gives "12.35".
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

// Filling the combo box and checking the radio button come before connectInputs, so they start no
// computation; the first one runs on setPosition or on the first input change.
GeomagDlg::GeomagDlg(QWidget* parent) : QDialog(parent)
{
    buildForm();
    for (const ModelChoice& model : kModels)
        eModel->addItem(QString::fromLatin1(model.text), QString::fromLatin1(model.resource));
    // The last entry of kModels, the newest release.
    eModel->setCurrentIndex(eModel->count() - 1);
    cbDecimal->setChecked(true);
    // The toggled signal is not connected yet, so the enabled states are set by hand: decimal
    // boxes on, DMS edits off.
    onDecimalToggled(true);
    connectInputs();
}

GeomagDlg::~GeomagDlg() = default;

void GeomagDlg::buildForm()
{
    setObjectName(QStringLiteral("GeomagDlg"));
    setWindowTitle(tr("Geomagnetic Calculator"));
    resize(380, 340);

    cbDecimal = new QRadioButton(tr("Decimal Degrees"), this);
    cbDecimal->setObjectName(QStringLiteral("cbDecimal"));
    cbHhMmSs = new QRadioButton(tr("Degrees, Minutes, Seconds"), this);
    cbHhMmSs->setObjectName(QStringLiteral("cbHhMmSs"));
    // The latitude and longitude each have two widgets in the same row; only the pair matching the
    // checked button is enabled.
    eLatDec = degreesBox("eLatDec", 90, this);
    eLatHms = dmsEdit("eLatHms", this);
    eLonDec = degreesBox("eLonDec", 180, this);
    eLonHms = dmsEdit("eLonHms", this);
    eAlt = new QDoubleSpinBox(this);
    eAlt->setObjectName(QStringLiteral("eAlt"));
    eAlt->setDecimals(2);
    eAlt->setRange(-9999, 9999);
    eAlt->setToolTip(tr("Height above mean sea level"));
    eDate = new NullableDateTimeEdit(this);
    eDate->setObjectName(QStringLiteral("eDate"));
    eDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    eModel = new QComboBox(this);
    eModel->setObjectName(QStringLiteral("eModel"));
    txtResult = new QTextEdit(this);
    txtResult->setObjectName(QStringLiteral("txtResult"));
    txtResult->setReadOnly(true);
    bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bb->setObjectName(QStringLiteral("bb"));

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    grid->addWidget(cbDecimal, 0, 1);
    grid->addWidget(cbHhMmSs, 0, 2);
    // The mnemonics of Latitude and Longitude lead to the decimal boxes.
    grid->addWidget(buddyLabel(tr("&Latitude"), eLatDec, this), 1, 0);
    grid->addWidget(eLatDec, 1, 1);
    grid->addWidget(eLatHms, 1, 2);
    grid->addWidget(buddyLabel(tr("&Longitude"), eLonDec, this), 2, 0);
    grid->addWidget(eLonDec, 2, 1);
    grid->addWidget(eLonHms, 2, 2);
    grid->addWidget(buddyLabel(tr("&Altitude"), eAlt, this), 3, 0);
    grid->addWidget(eAlt, 3, 1);
    grid->addWidget(new QLabel(tr("meters"), this), 3, 2);
    grid->addWidget(buddyLabel(tr("&Date"), eDate, this), 4, 0);
    grid->addWidget(eDate, 4, 1);
    grid->addWidget(new QLabel(tr("Model"), this), 5, 0);
    grid->addWidget(eModel, 5, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->addLayout(grid);
    layout->addWidget(txtResult);
    layout->addWidget(bb);

    // Each widget in the list is chained to the one before it, giving the tab order shown.
    QWidget* order[] = {cbDecimal, cbHhMmSs, eLatDec, eLatHms, eLonDec, eLonHms, eAlt, eDate, txtResult, bb};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void GeomagDlg::connectInputs()
{
    connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The release, altitude and date each recompute directly; the position reaches recompute
    // through the mirroring handlers below.
    connect(eModel, &QComboBox::currentIndexChanged, this, &GeomagDlg::recompute);
    connect(eAlt, &QDoubleSpinBox::valueChanged, this, &GeomagDlg::recompute);
    // The date counts at once too, not only at the next change of another input.
    connect(eDate, &QDateTimeEdit::dateChanged, this, &GeomagDlg::recompute);
    // The two radio buttons share a parent and are auto-exclusive, so checking the other one
    // unchecks this one and emits toggled(false).
    connect(cbDecimal, &QRadioButton::toggled, this, &GeomagDlg::onDecimalToggled);
    // The mirroring cannot loop: the DMS text written here fires onDmsEdited, which returns in
    // decimal mode, and a value set by onDmsEdited fires this, which returns in DMS mode.
    connect(eLatDec, &QDoubleSpinBox::valueChanged, this, [this] { onDecimalChanged(eLatDec, eLatHms); });
    connect(eLonDec, &QDoubleSpinBox::valueChanged, this, [this] { onDecimalChanged(eLonDec, eLonHms); });
    connect(eLatHms, &QLineEdit::textChanged, this, [this] { onDmsEdited(eLatHms, eLatDec); });
    connect(eLonHms, &QLineEdit::textChanged, this, [this] { onDmsEdited(eLonHms, eLonDec); });
}

// The setValue calls already mirror into the DMS edits and recompute. The closing recompute covers
// inputs that held these values already, because they then emit no change signal. The altitude is
// in metres.
void GeomagDlg::setPosition(double latitude, double longitude, double altitude, const QDate& date)
{
    cbDecimal->setChecked(true);
    eLatDec->setValue(latitude);
    eLatHms->setText(degreesToDms(latitude));
    eLonDec->setValue(longitude);
    eLonHms->setText(degreesToDms(longitude));
    eAlt->setValue(altitude);
    eDate->setDate(date);
    recompute();
}

bool GeomagDlg::decimalMode() const
{
    return cbDecimal->isChecked();
}

// Only the pair for the current mode can be edited, so only one direction of mirroring runs at a
// time.
void GeomagDlg::onDecimalToggled(bool decimal)
{
    eLatDec->setEnabled(decimal);
    eLonDec->setEnabled(decimal);
    eLatHms->setEnabled(!decimal);
    eLonHms->setEnabled(!decimal);
}

void GeomagDlg::onDecimalChanged(QDoubleSpinBox* decimal, QLineEdit* dms)
{
    // In DMS mode the value came from onDmsEdited, which recomputes itself.
    if (!decimalMode())
        return;
    dms->setText(degreesToDms(decimal->value()));
    recompute();
}

void GeomagDlg::onDmsEdited(QLineEdit* dms, QDoubleSpinBox* decimal)
{
    if (decimalMode())
        return;
    // An unreadable text leaves the decimal box at its last value and the result as it was; only
    // the red background shows it.
    const double value = dmsToDegrees(dms->text());
    if (value == kDmsUnreadable) {
        dms->setStyleSheet(QLatin1String(kUnreadableStyle));
        return;
    }
    // An empty style sheet removes the red mark.
    dms->setStyleSheet({});
    decimal->setValue(value);
    recompute();
}

// The result is composed here, so it is composed again in the new language.
void GeomagDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        recompute();
}

// The position always comes from the decimal boxes, whichever mode is on. The altitude goes from
// metres to kilometres, e.g. 250 m becomes 0.25 km.
void GeomagDlg::recompute()
{
    const QString modelText = eModel->currentText();
    const GeoPosition position{eLonDec->value(), eLatDec->value(), eAlt->value() / 1000.0};
    // The resource file is read again on every call; a file that cannot be read gives all elements
    // 0.
    const GeomagElements field = geomagCalculate(eModel->currentData().toString(), position, decimalYear(eDate->date()));
    // These members keep the values for the getters after the dialog closes.
    m_latitude = position.latitude;
    m_longitude = position.longitude;
    m_inclination = field.I;
    m_declination = field.D;
    m_totalField = field.F;

    const QString degree(kDegreeSign);
    QString html = tr("Model") + QLatin1String(":<b> ") + modelText + QLatin1String("</b><br><br>");
    // The magnitudes are shown with a hemisphere letter taken from the sign, e.g. latitude -33.456
    // gives "33.46° S". Zero counts as N and E.
    html += tr("Coordinates") + QLatin1String(":<b> ") + fixed(std::fabs(m_latitude), 2) + degree + u' '
        + (m_latitude < 0 ? tr("S", "southern latitude") : tr("N", "northern latitude")) + u' '
        + fixed(std::fabs(m_longitude), 2) + degree + u' '
        + (m_longitude < 0 ? tr("W", "western longitude") : tr("E", "eastern longitude")) + QLatin1String("</b><br><br>");
    html += tr("Declination (Dec)") + QLatin1String(":<b> ") + fixed(field.D, 3) + degree + QLatin1String("</b> (")
        + degreesToDms(field.D) + QLatin1String(")<br>");
    html += tr("Inclination (Dip)") + QLatin1String(":<b> ") + fixed(field.I, 3) + degree + QLatin1String("</b> (")
        + degreesToDms(field.I) + QLatin1String(")<br>");
    // There are 100000 nT in one gauss, so e.g. 48000 nT shows as 0.48000 Gauss.
    html += tr("Total Field (Be)") + QLatin1String(":<b> ") + fixed(field.F / 100000.0, 5) + QLatin1String("</b> ")
        + tr("Gauss") + QLatin1String("<br>");
    txtResult->setHtml(html);
}
