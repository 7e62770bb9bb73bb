/*
 * A Depth Control dialog that shows the DepthController's values and sends the operator's
 * corrections to it. Each edit row has a read-only field with the current value, a "<-" button
 * that applies the spin box's value, and the spin box itself; the bit row also has "+", which adds
 * the spin value to the bit depth. refresh repaints from the controller on depthChanged and after
 * edits made here, while a 200 ms timer separately updates the block height, which moves with the
 * slips in, and forwards the drawworks counter to the calibration dialog through encodedChanged.
 * The spin values and the window geometry are restored at construction and stored when the dialog
 * is destroyed.
 */
#include "session/DepthDlg.h"

#include "base/FileDialogs.h"
#include "base/ModalWaits.h"
#include "base/NullValue.h"
#include "base/Settings.h"
#include "base/Theme.h"
#include "base/ValueText.h"
#include "base/WidgetHelpers.h"
#include "base/WindowGeometry.h"
#include "session/DepthController.h"
#include "session/DrawWorksBiu04.h"
#include "session/DrawworksLayersEditDlg.h"
#include "session/RopSettingsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace depth {

namespace {

constexpr int kRefreshMs = 200;
constexpr double kSpinLimit = 1'000'000.0;
// Loading it puts the block at the default table's zero height.
constexpr uint32_t kResetCounter = 10000;

// These keys hold the operator's spin-box entries, not the controller's depths.
const char* const kBitDepthKey = "gui/depth/userBitDepth";
const char* const kHoleDepthKey = "gui/depth/userHoleDepth";
const char* const kBlockPosKey = "gui/depth/userBlockPos";
const char* const kGeometryKey = "gui/depth/geometry";
// The longest depth a field shows: nearly 100 km, or a block far below its zero.
const char* const kWidestDepth = "-99999.99";

// AddColumn is used only by the bit row's "+" button.
enum GridColumn { LabelColumn, FieldColumn, ApplyColumn, SpinColumn, AddColumn };

QColor bitStateColor(const DepthController& depth, bool dark)
{
    // Slips in wins over on bottom, which wins over off bottom; each state has a light and a dark
    // theme variant.
    if (depth.slipsIn())
        return dark ? QColor(160, 90, 160) : QColor(240, 180, 240);
    if (depth.onBottom())
        return dark ? QColor(100, 160, 80) : QColor(180, 220, 150);
    return dark ? QColor(170, 160, 80) : QColor(245, 235, 150);
}

QLineEdit* readOnlyField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    // Wide enough for the longest depth text, so the grid does not resize as values change.
    reserveTextWidth(field, QLatin1String(kWidestDepth));
    return field;
}

void restoreSpin(QDoubleSpinBox* spin, const char* key)
{
    // A missing key reads back as the null value, which leaves the spin at its default; a stored
    // value equal to the null value is treated the same way.
    const double stored = settingValue(key, MwdNullValue).toDouble();
    if (stored != MwdNullValue)
        spin->setValue(stored);
}

void setChecked(QCheckBox* box, bool checked)
{
    // Mirrors the controller's state without the box emitting any signal while it is set.
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

} // namespace

DepthDlg::DepthDlg(DepthController* depthPtr, QWidget* parent)
    : QDialog(parent)
    , depth(depthPtr)
    , slipsInBox(new QCheckBox(tr("Slips In"), this))
    , block(makeEditRow("block"))
    , ropField(readOnlyField(this))
    , ropButton(new QToolButton(this))
    , bit(makeEditRow("bit"))
    , bitAdd(new QPushButton(QStringLiteral("+"), this))
    , hole(makeEditRow("hole"))
    , sensorFields{readOnlyField(this), readOnlyField(this), readOnlyField(this)}
    , relogBox(new QCheckBox(tr("Enable re-logging"), this))
    , dumpBox(new QCheckBox(tr("Write time-depth dump to files"), this))
    , browseButton(new QPushButton(tr("&Browse..."), this))
    , calibrateButton(new QPushButton(tr("Calibrate &DWKS..."), this))
{
    // Needs the spin boxes that the initializer list has made, and runs before the layout places
    // them.
    restoreSpins();
    nameWidgets({{slipsInBox, "slipsInBox"}, {ropField, "ropField"}, {ropButton, "ropButton"}, {bitAdd, "bitAdd"},
                 {sensorFields[0], "dpField"}, {sensorFields[1], "gdpField"}, {sensorFields[2], "resField"},
                 {relogBox, "relogBox"}, {dumpBox, "dumpBox"}, {browseButton, "browseButton"},
                 {calibrateButton, "calibrateButton"}});
    buildLayout();
    restoreOrFitGeometry(this, settingValue(kGeometryKey).toByteArray());
    connectActions();
    // The fields are filled once before the first timer tick, 200 ms later.
    refresh();
    showBlockPos();
    connect(&refreshTimer, &QTimer::timeout, this, [this] {
        showBlockPos();
        // Emitted on every tick; only a calibration dialog opened by calibrateDrawworks is
        // connected to it.
        emit encodedChanged(depth->drawworks()->lastCounter());
    });
    refreshTimer.start(kRefreshMs);
}

DepthDlg::~DepthDlg()
{
    saveSettings();
}

DepthDlg::EditRow DepthDlg::makeEditRow(const char* name)
{
    // Field, apply button and spin box, in the order the EditRow fields are declared.
    EditRow row{readOnlyField(this), new QPushButton(QStringLiteral("<-"), this), new QDoubleSpinBox(this)};
    row.spin->setRange(-kSpinLimit, kSpinLimit);
    row.spin->setDecimals(2);
    const QString prefix = QLatin1String(name);
    row.field->setObjectName(prefix + QStringLiteral("Field"));
    row.apply->setObjectName(prefix + QStringLiteral("Apply"));
    row.spin->setObjectName(prefix + QStringLiteral("Spin"));
    return row;
}

void DepthDlg::buildLayout()
{
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    int row = 0;
    // addEditRow does not advance the row; each caller increments it, so the bit row's "+" can
    // share that row.
    const auto addEditRow = [&](const QString& label, const EditRow& edit) {
        grid->addWidget(new QLabel(label, frame), row, LabelColumn);
        grid->addWidget(edit.field, row, FieldColumn);
        grid->addWidget(edit.apply, row, ApplyColumn);
        grid->addWidget(edit.spin, row, SpinColumn);
    };
    // A separator spans all five columns and moves to the next row.
    const auto addLine = [&] { grid->addWidget(createHorizontalLine(frame), row++, 0, 1, 5); };

    addEditRow(tr("Block Height"), block);
    ++row;
    ropButton->setText(QStringLiteral("..."));
    ropButton->setToolTip(tr("ROP Settings"));
    grid->addWidget(new QLabel(tr("ROP"), frame), row, LabelColumn);
    grid->addWidget(ropField, row, FieldColumn);
    grid->addWidget(ropButton, row++, ApplyColumn);
    addLine();
    addEditRow(tr("Bit Depth"), bit);
    grid->addWidget(bitAdd, row++, AddColumn);
    addEditRow(tr("Hole Depth"), hole);
    ++row;
    addLine();
    const QString sensorLabels[] = {tr("DP Depth"), tr("GDP Depth"), tr("RES Depth")};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(sensorLabels[i], frame), row, LabelColumn);
        grid->addWidget(sensorFields[i], row++, FieldColumn);
    }
    // Label 2, field 1, apply 0, spin 1, add 0, so extra width goes to the label and the value
    // columns.
    const int stretches[] = {2, 1, 0, 1, 0};
    for (int column = 0; column < 5; ++column)
        grid->setColumnStretch(column, stretches[column]);

    auto* dumpRow = new QHBoxLayout;
    dumpRow->addWidget(dumpBox, 1);
    dumpRow->addWidget(browseButton);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->addButton(calibrateButton, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(slipsInBox);
    layout->addWidget(frame);
    layout->addWidget(relogBox);
    layout->addLayout(dumpRow);
    layout->addWidget(buttons);
    setWindowTitle(tr("Depth Control"));
}

void DepthDlg::connectActions()
{
    connect(depth, &DepthController::depthChanged, this, &DepthDlg::refresh);
    // The check boxes go straight to the controller; its depthChanged then calls refresh, and
    // setRelog also saves the setting.
    connect(slipsInBox, &QCheckBox::clicked, depth, &DepthController::setSlipsIn);
    connect(relogBox, &QCheckBox::clicked, depth, &DepthController::setRelog);
    connect(block.apply, &QPushButton::clicked, this, [this] { depth->setBlockPos(block.spin->value()); });
    connect(bit.apply, &QPushButton::clicked, this, [this] { depth->setBitDepth(bit.spin->value()); });
    connect(bitAdd, &QPushButton::clicked, this, [this] {
        // Ignored while the bit depth is unknown. Example: bit 1500.00 and spin 9.50 give 1509.50,
        // and setBitDepth raises the hole depth if it is shallower.
        if (depth->bitDepth() != MwdNullValue)
            depth->setBitDepth(depth->bitDepth() + bit.spin->value());
    });
    connect(hole.apply, &QPushButton::clicked, this, [this] { depth->setHoleDepth(hole.spin->value()); });
    // The dump switch is stored at once, and refresh disables Browse while dumping.
    connect(dumpBox, &QCheckBox::clicked, this, [this](bool checked) {
        depth->dump().setEnabled(checked);
        depth->saveSettings();
        refresh();
    });
    connect(browseButton, &QPushButton::clicked, this, &DepthDlg::chooseDumpDirectory);
    connect(ropButton, &QToolButton::clicked, this, &DepthDlg::editRopSettings);
    connect(calibrateButton, &QPushButton::clicked, this, &DepthDlg::calibrateDrawworks);
}

void DepthDlg::refresh()
{
    showBitDepth();
    hole.field->setText(valueToText(depth->depth(HoleDepth), 2));
    const int sensorKinds[] = {DpDepth, GdpDepth, ResDepth};
    for (int i = 0; i < 3; ++i)
        sensorFields[i]->setText(valueToText(depth->depth(sensorKinds[i]), 2));
    ropField->setText(valueToText(depth->rop(), 2));
    setChecked(slipsInBox, depth->slipsIn());
    setChecked(relogBox, depth->relog());
    setChecked(dumpBox, depth->dump().enabled());
    // The dump directory can only be changed while dumping is off.
    browseButton->setEnabled(!depth->dump().enabled());
    dumpBox->setToolTip(QDir::toNativeSeparators(depth->dump().directory()));
}

void DepthDlg::showBitDepth()
{
    const double value = depth->bitDepth();
    // An unknown bit depth shows an empty, uncoloured field rather than the null value.
    if (value == MwdNullValue) {
        bit.field->clear();
        bit.field->setStyleSheet(QString());
        return;
    }
    bit.field->setText(valueToText(value, 2));
    // The background shows slips in, on bottom or off bottom, in the current theme's shade.
    bit.field->setStyleSheet(QStringLiteral("background-color: %1;")
                                 .arg(bitStateColor(*depth, isDarkTheme().dark).name(QColor::HexRgb)));
}

// By the timer: with the slips in the block moves without any depth change.
void DepthDlg::showBlockPos()
{
    block.field->setText(valueToText(depth->blockPos(), 2));
}

void DepthDlg::chooseDumpDirectory()
{
    const QString folder = askExistingDirectory(this, tr("Select directory to files"),
                                                depth->dump().directory());
    // An empty folder means the operator cancelled.
    if (folder.isEmpty())
        return;
    depth->dump().setDirectory(folder);
    refresh();
}

void DepthDlg::editRopSettings()
{
    ModalDialog dialog(new RopSettingsDlg(depth->ropDistance(), depth->ropSave(), this));
    // Both ROP settings are applied and stored only when the dialog is accepted.
    if (!dialog.accepted())
        return;
    depth->setRopDistance(dialog->distance());
    depth->setRopSave(dialog->save());
    depth->saveSettings();
}

void DepthDlg::calibrateDrawworks()
{
    DrawWorksBiu04* drawworks = depth->drawworks();
    ModalDialog dialog(new drawworks::LayersEditDlg(this, drawworks->layers().toJson()));
    // The reset is sent to the drawworks itself, not through the depth controller.
    connect(dialog.get(), &drawworks::LayersEditDlg::resetCounter, drawworks, [drawworks] { drawworks->setCounter(kResetCounter); });
    // The calibration dialog receives the counter on every 200 ms tick while it is open.
    connect(this, &DepthDlg::encodedChanged, dialog.get(), &drawworks::LayersEditDlg::setCounter);
    connect(dialog.get(), &drawworks::LayersEditDlg::settingsChanged, this, [this, drawworks](const QJsonValue& settings) {
        const DrawworksLayers layers = DrawworksLayers::fromJson(settings);
        // Unchanged layers are ignored, so nothing is stored when the operator confirms without
        // editing.
        if (layers == drawworks->layers())
            return;
        drawworks->setLayers(layers);
        depth->saveSettings();
    });
    dialog.run();
}

void DepthDlg::restoreSpins()
{
    restoreSpin(bit.spin, kBitDepthKey);
    restoreSpin(hole.spin, kHoleDepthKey);
    restoreSpin(block.spin, kBlockPosKey);
}

void DepthDlg::saveSettings() const
{
    // Stores the spin-box entries and window geometry, not the controller's depths, which the
    // controller keeps itself.
    setSettingValue(kGeometryKey, saveGeometry());
    setSettingValue(kBitDepthKey, bit.spin->value());
    setSettingValue(kHoleDepthKey, hole.spin->value());
    setSettingValue(kBlockPosKey, block.spin->value());
}

} // namespace depth
