/*
 * Builds a dialog in which two length spin boxes drive calculateDao, so every change to either
 * value recomputes the angle into a read-only field. The constructor runs it once, so the field is
 * filled before the dialog shows. The side picture is a resource image with two translated words
 * painted onto it. changeEvent repaints it after a language change, finding the label by the name
 * given in the constructor, so that name and the lookup must stay in step.
 */
#include "app/CalcDaoDlg.h"

#include "base/WidgetHelpers.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Starting at 0 keeps both lengths non-negative, and the top is the largest double, so no typed
// value is clipped.
QDoubleSpinBox* lengthSpinBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.0, std::numeric_limits<double>::max());
    return box;
}

// The picture with its words in the language in use: the resource holds
// the drawing and the marks "DAO" and "MWD", the two words are written here.
QPixmap daoPicture()
{
    // The text rectangles below are in this image's pixel coordinates, so they assume its layout
    // and size.
    QPixmap picture(QStringLiteral(":/icons/uvr/dao-calc-std.png"));
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0xC8, 0x1E, 0x1E));
    // Ends where the motor's scribe line starts.
    painter.drawText(QRect(0, 3, 124, 20), Qt::AlignRight | Qt::AlignVCenter, CalcDaoDlg::tr("Motor"));
    font.setPixelSize(11);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawText(QRect(0, 197, picture.width(), 18), Qt::AlignCenter, CalcDaoDlg::tr("circumference"));
    return picture;
}

} // namespace

CalcDaoDlg::CalcDaoDlg(QWidget* parent)
    : QDialog(parent)
    , distance(lengthSpinBox(this))
    , circumference(lengthSpinBox(this))
    , result(new QLineEdit(this))
{
    auto* heading = new QLabel(tr("<h1>Driller's Assembly Offset (DAO) Calculation</h1>"), this);
    heading->setAlignment(Qt::AlignCenter);

    auto* instructions = new QLabel(
        tr("<html><head/><body><p>Instructions:</p><p>1. Verify that all MWD connections are torqued correctly.</p>"
           "<p>2. Measure the distance from the Mud Motor scribe line to the MWD scribe line clockwise.</p>"
           "<p>3. Measure the circumference of the housing.</p><p>4. Enter the values into the fields below.</p>"
           "</body></html>"),
        this);
    auto* picture = new QLabel(this);
    picture->setPixmap(daoPicture());
    auto* explanation = new QHBoxLayout;
    explanation->addWidget(instructions);
    explanation->addWidget(picture, 1);

    result->setReadOnly(true);
    auto* form = new QFormLayout;
    form->addRow(tr("&Distance Between Scribe Lines"), distance);
    form->addRow(tr("&Housing Circumference"), circumference);
    form->addRow(tr("Calculated &DAO"), result);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(explanation, 1);
    layout->addWidget(createHorizontalLine(this));
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(createHorizontalLine(this));
    layout->addWidget(buttons);

    // changeEvent looks up the picture label by the name given here.
    nameWidgets({{distance, "distance"}, {circumference, "circumference"}, {result, "result"}, {picture, "picture"}});
    setWindowTitle(tr("DAO Calculation"));
    connect(distance, &QDoubleSpinBox::valueChanged, this, &CalcDaoDlg::calculateDao);
    connect(circumference, &QDoubleSpinBox::valueChanged, this, &CalcDaoDlg::calculateDao);
    // At start both boxes read 0, so c fails the 1e-12 test and the field shows "---".
    calculateDao();
    adjustSize();
}

CalcDaoDlg::~CalcDaoDlg() = default;

void CalcDaoDlg::changeEvent(QEvent* event)
{
    // The base handling runs first; only a language change needs the picture redrawn with the
    // words in the new language.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        findChild<QLabel*>(QStringLiteral("picture"))->setPixmap(daoPicture());
}

// An arc longer than the circumference is a measuring or typing error.
void CalcDaoDlg::calculateDao()
{
    const double d = distance->value();
    const double c = circumference->value();
    // Example: d = 15 and c = 60 give 15 / 60 × 360 = 90.00 degrees; d = 70 and c = 60 fail c >= d
    // and show "---", as does c = 0.
    if (std::abs(c) > 1e-12 && c >= d)
        result->setText(QString::number(d / c * 360.0, 'f', 2));
    else
        result->setText(QStringLiteral("---"));
}
