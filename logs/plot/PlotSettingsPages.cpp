/*
 * Implements the dialog's three editor pages: one for the sheet, reached by a key with no column,
 * one for a column and one for a curve. Each page's load copies the sheet's values for the key
 * into its widgets, and store writes the widgets back. Both return early when the key names no
 * item of the page's kind. Store also applies rules the widgets cannot: a font family the machine
 * lacks is kept, a linear curve range never has zero width, and the curves of a logarithmic column
 * share one manual range.
 */
#include "logs/plot/PlotSettingsPages.h"

#include "base/WidgetHelpers.h"
#include "base/myPenEditBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Upper bound for the gap and, negated, the lower bound of the curve range spin boxes, so that
// neither limits the value.
constexpr double Largest = std::numeric_limits<double>::max();
// Decimals shown and kept by the curve range spin boxes; a stored bound is rounded to this many
// places when loaded.
constexpr int RangeDecimals = 4;
// Smallest smoothing window the filter slider offers.
constexpr int MinFilterWindow = 2;

// A label above its pen editor.
void addPenRow(QVBoxLayout* layout, const QString& text, myPenEditBox* pen)
{
    // The label takes the pen editor's parent, and as the label's buddy the pen editor gets focus
    // from the label's shortcut.
    auto* label = new QLabel(text, pen->parentWidget());
    label->setBuddy(pen);
    layout->addWidget(label);
    layout->addWidget(pen);
}

void loadPen(myPenEditBox* editor, const PlotPen& pen)
{
    editor->setPen(pen.color, pen.width, pen.penStyle());
}

void storePen(const myPenEditBox* editor, PlotPen& pen)
{
    pen.color = editor->color();
    pen.width = editor->width();
    // The style is kept as a plain int in PlotPen.
    pen.style = int(editor->style());
}

const PlotColumn* columnAt(const PlotSheet& sheet, const PlotItemKey& key)
{
    // Null for a column index outside the sheet.
    return key.column < sheet.columns.size() ? &sheet.columns[key.column] : nullptr;
}

// Qt's fuzzy comparison, which also holds for two zeros.
bool fuzzyEqual(double a, double b)
{
    // Zero and a tiny nonzero value still differ, since qFuzzyCompare against zero holds only for
    // zero itself.
    return a == b || qFuzzyCompare(a, b);
}

} // namespace

PlotSettingsDlg::SheetWidget::SheetWidget(QWidget* parent)
    : BaseWidget(parent), pageSize(new QComboBox(this)), borderPen(new myPenEditBox(this)),
      majorPen(new myPenEditBox(this)), minorPen(new myPenEditBox(this)), font(new QFontComboBox(this)),
      gap(new QDoubleSpinBox(this)), tvdss(new QCheckBox(tr("&Append TVDSS axis to MD-based plot"), this)),
      comment(new QTextEdit(this))
{
    setObjectName(QStringLiteral("sheet"));
    // Each entry carries its QPageSize id as data, which load looks up and store writes back.
    for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A3, QPageSize::A2, QPageSize::A1})
        pageSize->addItem(QPageSize::name(id), int(id));
    gap->setRange(0, Largest);
    gap->setSuffix(tr("mm"));
    comment->setAcceptRichText(false);

    auto* layout = new QVBoxLayout(this);
    auto* page = new QFormLayout;
    page->addRow(tr("&Page size"), pageSize);
    layout->addLayout(page);
    layout->addWidget(createHorizontalLine(this));
    addPenRow(layout, tr("Border Pen"), borderPen);
    addPenRow(layout, tr("Major Ticks Pen"), majorPen);
    addPenRow(layout, tr("Minor Ticks Pen"), minorPen);
    layout->addWidget(createHorizontalLine(this));
    auto* text = new QFormLayout;
    text->addRow(tr("&Font"), font);
    text->addRow(tr("&Draw gaps up to"), gap);
    layout->addLayout(text);
    layout->addWidget(tvdss);
    layout->addWidget(createHorizontalLine(this));
    auto* commentLabel = new QLabel(tr("&Comments"), this);
    commentLabel->setBuddy(comment);
    layout->addWidget(commentLabel);
    layout->addWidget(comment, 1);
}

void PlotSettingsDlg::SheetWidget::load(const PlotSheet& sheet, const PlotItemKey& key)
{
    if (key.column != PlotItemKey::None)
        return;
    // A page size not in the list shows as the first entry, A4, so storing the page then writes
    // A4's id.
    pageSize->setCurrentIndex(std::max(0, pageSize->findData(sheet.pageSize)));
    font->setCurrentFont(QFont(sheet.font));
    // The family the combo actually shows, which may differ from the sheet's when that font is
    // missing here; store compares against it.
    m_shownFamily = font->currentFont().family();
    m_loadedFamily = sheet.font;
    gap->setValue(sheet.gap);
    tvdss->setChecked(sheet.tvdss_on_md);
    comment->setPlainText(sheet.comment);
    loadPen(borderPen, sheet.border);
    loadPen(majorPen, sheet.majorTicks);
    loadPen(minorPen, sheet.minorTicks);
}

void PlotSettingsDlg::SheetWidget::store(PlotSheet& sheet, const PlotItemKey& key)
{
    if (key.column != PlotItemKey::None)
        return;
    sheet.pageSize = pageSize->currentData().toInt();
    // A family this machine lacks shows as a stand-in; unless another is chosen it stays.
    const QString family = font->currentFont().family();
    sheet.font = family == m_shownFamily ? m_loadedFamily : family;
    sheet.gap = gap->value();
    sheet.tvdss_on_md = tvdss->isChecked();
    sheet.comment = comment->toPlainText();
    storePen(borderPen, sheet.border);
    storePen(majorPen, sheet.majorTicks);
    storePen(minorPen, sheet.minorTicks);
}

PlotSettingsDlg::ColumnWidget::ColumnWidget(QWidget* parent)
    : BaseWidget(parent), type(new QComboBox(this)), major(new QSpinBox(this)), minor(new QSpinBox(this)),
      logBase(new QSpinBox(this))
{
    setObjectName(QStringLiteral("column"));
    type->addItem(tr("Linear"), int(PlotColumn::Linear));
    type->addItem(tr("Logarithmic"), int(PlotColumn::Logarithmic));
    // Major divisions run from 1 to 10, minor from 0 to 10, and the log base from 2 upward.
    major->setRange(1, 10);
    minor->setRange(0, 10);
    logBase->setRange(2, std::numeric_limits<int>::max());

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(tr("&Value Scale Type"), type);
    layout->addLayout(form);
    auto* group = new QGroupBox(tr("Value Grid Properties"), this);
    m_grid = new QFormLayout(group);
    m_grid->addRow(tr("&Major Division"), major);
    m_grid->addRow(tr("&Minor Division"), minor);
    m_grid->addRow(tr("&Log Base"), logBase);
    layout->addWidget(group);
    layout->addStretch();
    // Called once directly to set row visibility before any load; afterwards every index change,
    // including load's, updates the rows.
    connect(type, &QComboBox::currentIndexChanged, this, &ColumnWidget::showRowsOfType);
    showRowsOfType();
}

void PlotSettingsDlg::ColumnWidget::showRowsOfType()
{
    // Any type other than Linear shows the log base row instead of the division rows.
    const bool linear = type->currentData().toInt() == PlotColumn::Linear;
    m_grid->setRowVisible(major, linear);
    m_grid->setRowVisible(minor, linear);
    m_grid->setRowVisible(logBase, !linear);
}

void PlotSettingsDlg::ColumnWidget::load(const PlotSheet& sheet, const PlotItemKey& key)
{
    const PlotColumn* column = columnAt(sheet, key);
    if (!column || key.curve != PlotItemKey::None)
        return;
    // An unknown scale shows as the first entry, Linear.
    type->setCurrentIndex(std::max(0, type->findData(column->scale)));
    major->setValue(column->major);
    minor->setValue(column->minor);
    // The double base is capped at the spin box maximum before the int conversion, which drops any
    // fraction: 2.5 loads as 2, and values under 2 are raised by the spin box to 2.
    logBase->setValue(int(std::min(column->logbase, double(logBase->maximum()))));
}

void PlotSettingsDlg::ColumnWidget::store(PlotSheet& sheet, const PlotItemKey& key)
{
    if (!columnAt(sheet, key) || key.curve != PlotItemKey::None)
        return;
    PlotColumn& column = sheet.columns[key.column];
    // Computed before scale is overwritten, so only a switch into Logarithmic from another type
    // brings the column's ranges together; a column that is already logarithmic is left as it is.
    const bool becomesLogarithmic = column.scale != PlotColumn::Logarithmic &&
                                    type->currentData().toInt() == PlotColumn::Logarithmic;
    column.scale = type->currentData().toInt();
    column.major = major->value();
    column.minor = minor->value();
    // The base is stored as the spin box's whole number.
    column.logbase = logBase->value();
    if (becomesLogarithmic)
        column.unifyLogRanges();
}

PlotSettingsDlg::CurveWidget::CurveWidget(QWidget* parent)
    : BaseWidget(parent), mnemonic(new QLineEdit(this)), unit(new QLineEdit(this)), description(new QLineEdit(this)),
      autoRange(new QCheckBox(tr("&Auto"), this)), minimum(new QDoubleSpinBox(this)),
      maximum(new QDoubleSpinBox(this)), wrap(new QCheckBox(tr("&Wrap"), this)),
      filter(new QCheckBox(tr("&Filter"), this)), filterWindow(new QSlider(Qt::Horizontal, this)),
      filterLabel(new QLabel(this)), pen(new myPenEditBox(this)), markerSize(new QDoubleSpinBox(this))
{
    setObjectName(QStringLiteral("curve"));
    // Both bounds accept any finite double.
    for (QDoubleSpinBox* bound : {minimum, maximum}) {
        bound->setRange(-Largest, Largest);
        bound->setDecimals(RangeDecimals);
    }
    // Checked before the connections exist, so the slider's enabled state is not touched here; it
    // starts enabled anyway.
    filter->setChecked(true);
    filterWindow->setRange(MinFilterWindow, PlotCurve::MaxFilterWindow);
    filterWindow->setTickInterval(1);
    filterWindow->setTickPosition(QSlider::TicksAbove);
    filterWindow->setTracking(true);
    filterLabel->setMinimumWidth(20);
    // Shows the slider's initial value, which setRange has raised to its minimum, before
    // valueChanged is connected.
    filterLabel->setNum(filterWindow->value());
    markerSize->setRange(0, 8);
    markerSize->setSingleStep(0.5);
    markerSize->setDecimals(1);

    auto* layout = new QVBoxLayout(this);
    auto* information = new QGroupBox(tr("Information"), this);
    auto* names = new QFormLayout(information);
    names->addRow(tr("&Short Name"), mnemonic);
    names->addRow(tr("&Unit"), unit);
    names->addRow(tr("&Description"), description);
    layout->addWidget(information);
    auto* range = new QGroupBox(tr("X-Range (Values)"), this);
    auto* bounds = new QFormLayout(range);
    bounds->addRow(autoRange);
    bounds->addRow(tr("&Min"), minimum);
    bounds->addRow(tr("&Max"), maximum);
    layout->addWidget(range);
    layout->addWidget(wrap);
    auto* smoothing = new QHBoxLayout;
    smoothing->addWidget(filter);
    smoothing->addWidget(filterWindow, 1);
    smoothing->addWidget(filterLabel);
    layout->addLayout(smoothing);
    auto* penLabel = new QLabel(tr("&Line Pen"), this);
    penLabel->setBuddy(pen);
    layout->addWidget(penLabel);
    layout->addWidget(pen);
    auto* marker = new QFormLayout;
    marker->addRow(tr("&Data Marker Size"), markerSize);
    layout->addLayout(marker);
    layout->addStretch();

    // In auto mode the manual bounds are greyed out but keep their values, which store still
    // writes.
    connect(autoRange, &QCheckBox::toggled, this, [this](bool on) {
        minimum->setEnabled(!on);
        maximum->setEnabled(!on);
    });
    connect(filter, &QCheckBox::toggled, filterWindow, &QWidget::setEnabled);
    connect(filterWindow, &QSlider::valueChanged, filterLabel, qOverload<int>(&QLabel::setNum));
}

void PlotSettingsDlg::CurveWidget::load(const PlotSheet& sheet, const PlotItemKey& key)
{
    // The const_cast serves only to call curveAt; load writes nothing through the pointer.
    const PlotCurve* curve = const_cast<PlotSheet&>(sheet).curveAt(key);
    if (!curve)
        return;
    mnemonic->setText(curve->item.las_name);
    unit->setText(curve->item.las_unit);
    description->setText(curve->item.desc);
    autoRange->setChecked(curve->xauto);
    minimum->setValue(curve->xmin);
    maximum->setValue(curve->xmax);
    wrap->setChecked(curve->wrap);
    filter->setChecked(curve->filter);
    filterWindow->setValue(curve->filterNum);
    // Keeps the label in step with the slider whatever setValue emitted, including when a stored
    // window outside the slider range is clamped.
    filterLabel->setNum(filterWindow->value());
    loadPen(pen, curve->pen);
    markerSize->setValue(curve->dataPointSize);
}

void PlotSettingsDlg::CurveWidget::store(PlotSheet& sheet, const PlotItemKey& key)
{
    PlotCurve* curve = sheet.curveAt(key);
    if (!curve)
        return;
    PlotColumn& column = sheet.columns[key.column];
    curve->item.las_name = mnemonic->text();
    curve->item.las_unit = unit->text();
    curve->item.desc = description->text();
    curve->xauto = autoRange->isChecked();
    const double min = minimum->value();
    double max = maximum->value();
    // A linear range of zero width is widened by one: min 5 and max 5 are stored as 5 and 6. Only
    // the maximum moves.
    if (column.scale == PlotColumn::Linear && fuzzyEqual(min, max))
        max = min + 1;
    if (column.scale == PlotColumn::Logarithmic) {
        // Logarithmic columns never use auto range.
        curve->xauto = false;
        // The comparison is against this curve's stored range, so storing an unchanged page again
        // leaves the other curves alone.
        const bool changed = !fuzzyEqual(min, curve->xmin) || !fuzzyEqual(max, curve->xmax);
        // A valid new range is the column's: its curves share one scale.
        if (column.isValidLogRange(min, max) && changed) {
            // Every curve of the column, this one included, gets the new bounds and loses auto
            // range.
            for (PlotCurve& other : column.curves) {
                other.xauto = false;
                other.xmin = min;
                other.xmax = max;
            }
        }
    }
    // This curve keeps the entered bounds even when the log range check fails and the other curves
    // are not updated.
    curve->xmin = min;
    curve->xmax = max;
    curve->wrap = wrap->isChecked();
    curve->filter = filter->isChecked();
    curve->filterNum = filterWindow->value();
    storePen(pen, curve->pen);
    curve->dataPointSize = markerSize->value();
}
