/*
 * Edits the MWD tool's configuration through one editor widget per key and moves it between the
 * receiver's decoder, the tool and files. Each editor is registered in widgets under its key and
 * named after it. configuration holds the map last loaded or stored. syncWidgets(true) pushes that
 * map into the editors, and editedConfiguration reads the editors back, but only for keys the map
 * already holds. Menu actions carry a source or target number that load and store switch on. Tool
 * transfers run in a single QMixProgressDlg, whose mode (0 download, 1 compare, 2 upload) decides
 * how transferFinished reports the result. Closing compares the edits with the decoder's
 * configuration and may offer to save them.
 */
#include "decoder/gui/MwdToolConfigDlg.h"

#include "base/FileDialogs.h"
#include "base/LeavingWindows.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/Settings.h"
#include "base/ShownText.h"
#include "base/WidgetHelpers.h"
#include "base/WindowGeometry.h"
#include "base/myButtonLineEdit.h"
#include "comm/MwdConfigKeys.h"
#include "comm/MwdConfiguration.h"
#include "comm/QMixProgressDlg.h"
#include "decoder/gui/MwdToolConfigHelpers.h"
#include "decoder/PressureDecoder.h"
#include "decoder/TelemetryConfiguration.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <limits>


namespace {

constexpr QByteArrayView geometryKey = "gui/mwd_config2/geometry";
constexpr QByteArrayView lastConfigFileKey = "gui/mwd_config/last_file";

// Offered under "Recently used" in the context menu of a survey sequence editor.
const QStringList surveyPresets{
    QStringLiteral("Ax:i12.-10:P Ay:i12.-10:P Az:i12.-10:P Mx:i12.-11:P My:i12.-11:P Mz:i12.-11:P Bat2 BatV:6"),
    QStringLiteral("Inc:11:P Azm:11:P DipA:10:P Grav:10:P MagF:10:P Bat2 BatV:6"),
};
// Offered under "Recently used" in the context menu of a tool face sequence editor.
const QStringList toolFacePresets{
    QStringLiteral("20{aTFA:6:P;Gama:8:P}"),
    QStringLiteral("20{aTFA:6:P}"),
    QStringLiteral("20{aTFA:6:P;Gama:8:P;aTFA:6:P;GV0:u12;aTFA:6:P;GV3:u12}"),
};

// Builds a numbered key: "SSq" and 2 give "SSq2".
QString familyKey(const QString& family, int number)
{
    return family + QString::number(number);
}

// The four numbered keys of a family, one for each sequence row or mode.
QStringList familyKeys(const QString& family)
{
    return {familyKey(family, 1), familyKey(family, 2), familyKey(family, 3), familyKey(family, 4)};
}

std::string keyOf(const QString& key)
{
    return key.toStdString();
}

QString fileFilter()
{
    return MwdToolConfigDlg::tr("MWD Configuration Files (*.mwd);;All Files (*)");
}

// A key of the MWD tool's configuration (the decoder keeps no other).
bool isMwdKey(const std::string& key)
{
    // Built once from the defaults merged over an empty map; only a key present there counts as an
    // MWD key.
    static const QMixValueMap defaults = mergeMwdDefaultConfig({});
    return defaults.contains(key);
}

QMixValue comboValue(const QVariant& data)
{
    // Item data becomes a typed value: every integer meta type becomes an int, double and float
    // become a double, and anything else, such as QByteArray("On"), becomes its bytes as a string.
    switch (data.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return data.toInt();
    case QMetaType::Double:
    case QMetaType::Float:
        return data.toDouble();
    default:
        return data.toByteArray().toStdString();
    }
}

// The data a combo box item must hold to show the value, in the kind of its items.
QVariant comboLookup(const QComboBox& box, const QMixValue& value)
{
    // The type of item 0 decides how the value is looked up. An empty box has invalid data there,
    // so the value is looked up as text. A pulse-width box holds doubles, so an int 1 is looked up
    // as 1.0.
    const QMixValue kind = comboValue(box.itemData(0));
    if (std::holds_alternative<int>(kind))
        return telemetryIntValue(value, 0);
    if (std::holds_alternative<double>(kind))
        return qmixValueToDouble(value, 0.0);
    bool ok = false;
    return QByteArray::fromStdString(formatQMixValue(value, ok));
}

void showComboValue(QComboBox& box, std::string_view key, const QMixValue& value)
{
    // Blocks signals so that showing a value does not fire the box's currentIndexChanged handlers,
    // such as updateAllSequenceInfo for pulse widths.
    const QSignalBlocker blocker(box);
    const int index = box.findData(comboLookup(box, value));
    if (index >= 0)
        box.setCurrentIndex(index);
    else if (isQMixSwitchKey(key))
        box.setCurrentIndex(qmixValueTruth(value) ? 1 : 0);
}

} // namespace

MwdToolConfigDlg::MwdToolConfigDlg(QWidget* parent)
    : QDialog(parent)
    , switchItems{{tr("Off"), QByteArray("Off")}, {tr("On"), QByteArray("On")}}
    , enableItems{{tr("Disable"), QByteArray("Disable")}, {tr("Enable"), QByteArray("Enable")}}
    , informationIcon(QStringLiteral(":icons/information-balloon.png"))
    , exclamationIcon(QStringLiteral(":icons/exclamation.png"))
{
    setObjectName(QStringLiteral("MwdToolConfigDlg"));
    setWindowTitle(tr("MWD Configuration"));
    setWindowIcon(QIcon(QStringLiteral(":icons/edit-mode.ico")));

    auto* layout = new QVBoxLayout(this);
    // Must follow the creation of the QVBoxLayout above, because createMenuBar sets the bar on
    // layout().
    createMenuBar();
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("sa"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    QWidget* form = createForm();
    scrollArea->setWidget(form);
    layout->addWidget(scrollArea);
    setToolTips();

    // The scroll area's own hint is a small box: the first size is the whole
    // form's, and no size shows less than the form's least, both in the
    // language in use.
    const auto chrome = [layout] {
        const QMargins margins = layout->contentsMargins();
        return QSize(margins.left() + margins.right(),
                     margins.top() + margins.bottom() + (layout->menuBar() ? layout->menuBar()->sizeHint().height() : 0));
    };
    restoreOrFitGeometry(
        this, settingValue(geometryKey).toByteArray(), [form, chrome] { return form->sizeHint() + chrome(); },
        [form, chrome] { return form->minimumSizeHint() + chrome(); });
}

MwdToolConfigDlg::~MwdToolConfigDlg() = default;

void MwdToolConfigDlg::createMenuBar()
{
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    // Each action carries its source or target in its data; loadConfiguration and
    // storeConfiguration read it back from sender().
    const auto addEntry = [this](QMenu* menu, const QString& text, const QIcon& icon, int data, auto handler) {
        QAction* action = menu->addAction(icon, text);
        action->setData(data);
        connect(action, &QAction::triggered, this, handler);
    };
    QMenu* loadMenu = bar->addMenu(tr("&Load"));
    addEntry(loadMenu, tr("Receiver"), QIcon(":icons/mwd_config/load_from_receiver.png"), Receiver,
             &MwdToolConfigDlg::loadConfiguration);
    addEntry(loadMenu, tr("Tool"), QIcon(":icons/mwd_config/load_from_tool.png"), Tool,
             &MwdToolConfigDlg::loadConfiguration);
    addEntry(loadMenu, tr("Compare Both"), QIcon(":icons/mwd_config/compare_both.png"), CompareBoth,
             &MwdToolConfigDlg::loadConfiguration);
    loadMenu->addSeparator();
    addEntry(loadMenu, tr("File..."), QIcon::fromTheme(QStringLiteral("document-open")), File,
             &MwdToolConfigDlg::loadConfiguration);

    QMenu* storeMenu = bar->addMenu(tr("&Store"));
    addEntry(storeMenu, tr("Receiver"), QIcon(":icons/mwd_config/store_to_receiver.png"), Receiver,
             &MwdToolConfigDlg::storeConfiguration);
    addEntry(storeMenu, tr("Tool"), QIcon(":icons/mwd_config/store_to_tool.png"), Tool,
             &MwdToolConfigDlg::storeConfiguration);
    addEntry(storeMenu, tr("Receiver && Tool"), QIcon(":icons/mwd_config/store_to_both.png"), ReceiverAndTool,
             &MwdToolConfigDlg::storeConfiguration);
    storeMenu->addSeparator();
    addEntry(storeMenu, tr("File..."), QIcon::fromTheme(QStringLiteral("document-save-as")), File,
             &MwdToolConfigDlg::storeConfiguration);

    QMenu* advancedMenu = bar->addMenu(tr("&Advanced"));
    // What was last loaded or stored, not what the editors show now.
    connect(advancedMenu->addAction(tr("Show All")), &QAction::triggered, this,
            [this] { MwdToolConfigHelpers::showVariablesTable(this, configuration); });
    connect(bar->addAction(tr("&Close")), &QAction::triggered, this, &QWidget::close);
}

QWidget* MwdToolConfigDlg::createForm()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(createTransmissionGroup());
    // Side by side, so that the whole form fits a 800-pixel-high screen.
    auto* sequenceRow = new QHBoxLayout;
    sequenceRow->addWidget(createSequenceGroup(tr("Survey Sequences"), QStringLiteral("SSq")));
    sequenceRow->addWidget(createSequenceGroup(tr("T/L Sequences"), QStringLiteral("TSq")));
    column->addLayout(sequenceRow);
    column->addWidget(createModeGroup());
    auto* sharedRow = new QHBoxLayout;
    sharedRow->addWidget(createLocationGroup());
    sharedRow->addWidget(createFlowGroup());
    sharedRow->addWidget(createGammaGroup());
    column->addLayout(sharedRow);
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(createDownlinkGroup());
    lastRow->addStretch();
    column->addLayout(lastRow, 1);
    return content;
}

QFormLayout* MwdToolConfigDlg::createFormLayout()
{
    auto* form = new QFormLayout;
    form->setVerticalSpacing(3);
    return form;
}

QGroupBox* MwdToolConfigDlg::createTransmissionGroup()
{
    auto* group = new QGroupBox(tr("Telemetry Transmission Options"));
    QFormLayout* left = createFormLayout();
    left->addRow(tr("Transmit Delay Time"), spinBox(QStringLiteral("TxDT"), 15, 120));
    left->addRow(tr("Inclination Threshold"), doubleSpinBox(QStringLiteral("IncT"), 0.0, 45.0));
    QFormLayout* right = createFormLayout();
    right->addRow(tr("Number of Sync Pulses"), spinBox(QStringLiteral("NSyP"), 3, 6));
    right->addRow(tr("Resync"), comboBox(QStringLiteral("ReSy"), switchItems));
    auto* row = new QHBoxLayout(group);
    row->addLayout(left);
    row->addStretch();
    row->addLayout(right);
    return group;
}

QGroupBox* MwdToolConfigDlg::createSequenceGroup(const QString& title, const QString& family)
{
    auto* group = new QGroupBox(title);
    QFormLayout* form = createFormLayout();
    for (int number = 1; number <= 4; ++number)
        form->addRow(QStringLiteral("#%1").arg(number), sequenceEdit(familyKey(family, number)));
    group->setLayout(form);
    return group;
}

QGroupBox* MwdToolConfigDlg::createModeGroup()
{
    auto* group = new QGroupBox(tr("Mode Settings"));
    auto* grid = new QGridLayout(group);
    const QStringList columns{tr("Mode #"), tr("Pulse Width"), tr("Survey Seq. #"),
                              tr("Tool Face Seq. #"), tr("Acq. Time"), tr("T/L Transmit")};
    for (int column = 0; column < columns.size(); ++column)
        grid->addWidget(new QLabel(columns[column]), 0, column);

    // Pulse widths are shown with three decimals and stored as doubles, so comboLookup finds them
    // by numeric value.
    QList<ComboItem> pulseWidths;
    for (double width : {0.25, 0.375, 0.5, 0.6, 0.8, 1.0, 1.2, 1.5, 2.0, 3.0})
        pulseWidths.append({QString::number(width, 'f', 3), width});
    // Sequence numbers run from -1 to 4.
    QList<ComboItem> sequenceNumbers;
    for (int number = -1; number <= 4; ++number)
        sequenceNumbers.append({QString::number(number), number});

    auto* modes = new QButtonGroup(this);
    for (int mode = 1; mode <= 4; ++mode) {
        auto* radio = new QRadioButton(QString::number(mode));
        // The button ids equal the mode numbers 1 to 4; readWidgetValue and setWidgetValue use the
        // id as the value of "ModN".
        modes->addButton(radio, mode);
        grid->addWidget(radio, mode, 0);
        QComboBox* width = comboBox(familyKey("PW", mode), pulseWidths);
        // A new pulse width changes the sequence summaries, so they are all recomputed.
        connect(width, &QComboBox::currentIndexChanged, this, &MwdToolConfigDlg::updateAllSequenceInfo);
        grid->addWidget(width, mode, 1);
        grid->addWidget(comboBox(familyKey("SSN", mode), sequenceNumbers), mode, 2);
        grid->addWidget(comboBox(familyKey("TSN", mode), sequenceNumbers), mode, 3);
        QSpinBox* acquisition = spinBox(familyKey("AqT", mode), 5, 50);
        // Acquisition and transmit limits are shown but cannot be typed; they change only when a
        // value is loaded.
        acquisition->setReadOnly(true);
        grid->addWidget(acquisition, mode, 4);
        QSpinBox* transmitLimit = spinBox(familyKey("TLT", mode), 0, 50);
        transmitLimit->setReadOnly(true);
        grid->addWidget(transmitLimit, mode, 5);
    }
    registerWidget(modes, QStringLiteral("ModN"));
    connect(modes, &QButtonGroup::idClicked, this, &MwdToolConfigDlg::updateAllSequenceInfo);
    return group;
}

QGroupBox* MwdToolConfigDlg::createLocationGroup()
{
    auto* group = new QGroupBox(tr("Location Specific Data"));
    QFormLayout* form = createFormLayout();
    form->addRow(tr("Nominal Dip Angle"), doubleSpinBox(QStringLiteral("NDip"), -90.0, 90.0));
    QDoubleSpinBox* field = doubleSpinBox(QStringLiteral("NMag"), 0.1, 0.9, 4);
    field->setSingleStep(0.01);
    form->addRow(tr("Nominal Magnetic Field"), field);
    form->addRow(tr("Total Magnetic Correction"), doubleSpinBox(QStringLiteral("MDec"), -180.0, 180.0));
    group->setLayout(form);
    return group;
}

QGroupBox* MwdToolConfigDlg::createFlowGroup()
{
    auto* group = new QGroupBox(tr("Flow && Battery"));
    QFormLayout* form = createFormLayout();
    form->addRow(tr("Low Voltage Threshold"), doubleSpinBox(QStringLiteral("BThr"), 5.0, 51.2));
    form->addRow(tr("Invert Flow Switch"), comboBox(QStringLiteral("InvF"), switchItems));
    form->addRow(tr("Flow Evaluation Time"), spinBox(QStringLiteral("FEvT"), 1, 240));
    group->setLayout(form);
    return group;
}

QGroupBox* MwdToolConfigDlg::createGammaGroup()
{
    auto* group = new QGroupBox(tr("Gamma Settings"));
    QFormLayout* form = createFormLayout();
    // Six decimals, as the tool keeps it: fewer would round the factor on every store.
    form->addRow(tr("Scale Factor"), doubleSpinBox(QStringLiteral("Gsf"), 0.000001, 1000000.0, 6));
    QList<ComboItem> limits;
    // Each choice stores the largest value its bit count holds: 10 bits store 1023.
    // showGammaLimits relies on this order when it retranslates the texts.
    for (int bits = kFirstGammaLimitBits; bits <= 10; ++bits)
        limits.append({gammaLimitText(bits), (1 << bits) - 1});
    form->addRow(tr("High Limit"), comboBox(QStringLiteral("GaHL"), limits));
    group->setLayout(form);
    return group;
}

QGroupBox* MwdToolConfigDlg::createDownlinkGroup()
{
    auto* group = new QGroupBox(tr("Downlink Settings"));
    QFormLayout* form = createFormLayout();
    form->addRow(tr("Downlink Control"), comboBox(QStringLiteral("DwnL"), enableItems));
    form->addRow(tr("Time Period"), spinBox(QStringLiteral("DLTP"), 10, 60));
    const QList<ComboItem> types{{tr("ModeNumber"), QByteArray("ModeNumber")},
                                 {tr("Rate/Sequence"), QByteArray("Rate/Sequence")}};
    form->addRow(tr("Type"), comboBox(QStringLiteral("DLTy"), types));
    group->setLayout(form);
    return group;
}

QSpinBox* MwdToolConfigDlg::spinBox(const QString& key, int low, int high)
{
    // A fresh box starts with QSpinBox's default range; setting the range here clamps values later
    // set from a configuration.
    auto* box = new QSpinBox;
    box->setRange(low, high);
    registerWidget(box, key);
    return box;
}

QDoubleSpinBox* MwdToolConfigDlg::doubleSpinBox(const QString& key, double low, double high, int decimals)
{
    auto* box = new QDoubleSpinBox;
    // Decimals are set before the range, since the box rounds its range bounds to its current
    // decimals.
    box->setDecimals(decimals);
    box->setRange(low, high);
    registerWidget(box, key);
    return box;
}

QComboBox* MwdToolConfigDlg::comboBox(const QString& key, const QList<ComboItem>& items)
{
    auto* box = new QComboBox;
    // Not editable, so only the listed items, and therefore only their data, can be chosen.
    box->setEditable(false);
    for (const ComboItem& item : items)
        box->addItem(item.text, item.data);
    registerWidget(box, key);
    return box;
}

myButtonLineEdit* MwdToolConfigDlg::sequenceEdit(const QString& key)
{
    auto* edit = new myButtonLineEdit;
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, &MwdToolConfigDlg::showSequenceMenu);
    // Only typing by the user emits textEdited. Text set by code needs an explicit
    // updateSequenceInfo, as syncWidgets and applySequenceAction do.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { MwdToolConfigHelpers::updateSequenceInfo(this, edit); });
    connect(edit, &myButtonLineEdit::buttonClicked, this,
            [edit] { QWhatsThis::showText(QCursor::pos(), edit->toolTip(), edit); });
    registerWidget(edit, key);
    return edit;
}

void MwdToolConfigDlg::registerWidget(QObject* object, const QString& key)
{
    // The object name equals the key, which createSequenceMenu reads and applySequenceAction finds
    // with findChild. A key registered twice keeps only its last object in widgets.
    object->setObjectName(key);
    widgets[keyOf(key)] = object;
}

// The keys' descriptions and the sequences' summaries are composed texts.
void MwdToolConfigDlg::changeEvent(QEvent* event)
{
    // While no editor is registered, widgets.at("GaHL") in showGammaLimits would throw
    // std::out_of_range, so the event is only passed on.
    if (event->type() == QEvent::LanguageChange && !widgets.empty()) {
        setToolTips();
        updateAllSequenceInfo();
        showGammaLimits();
    }
    QDialog::changeEvent(event);
}

// Each limit with its width in bits, as the combo box of "GaHL" offers them: 7 bits first.
QString MwdToolConfigDlg::gammaLimitText(int bits)
{
    return tr("%1 (%2 bits)").arg((1 << bits) - 1).arg(bits);
}

void MwdToolConfigDlg::showGammaLimits()
{
    auto* combo = qobject_cast<QComboBox*>(widgets.at("GaHL"));
    // Item index 0 holds kFirstGammaLimitBits, as createGammaGroup added them in rising order.
    for (int index = 0; index < combo->count(); ++index)
        combo->setItemText(index, gammaLimitText(kFirstGammaLimitBits + index));
    remeasureItems(combo);
}

void MwdToolConfigDlg::setToolTips()
{
    for (const auto& [key, object] : widgets) {
        auto* widget = qobject_cast<QWidget*>(object);
        // The "ModN" button group is not a widget and gets no tooltip.
        if (!widget)
            continue;
        widget->setToolTip(QStringLiteral("<b>%1</b><br>%2")
                               .arg(QString::fromStdString(key), MwdToolConfigHelpers::parameterDescription(key)));
    }
}

void MwdToolConfigDlg::setDecoder(PressureDecoder* pressureDecoder)
{
    decoder = pressureDecoder;
    // Without a decoder this is an empty map, so no editor changes.
    configuration = decoderConfiguration();
    syncWidgets(true);
}

QMixValueMap MwdToolConfigDlg::decoderConfiguration() const
{
    // The decoder keeps its configuration as command text; it is parsed into a map here and joined
    // with ";" in applyToDecoder.
    return decoder ? parseQMixCommands(decoder->toolConfiguration()) : QMixValueMap{};
}

void MwdToolConfigDlg::applyToDecoder(const QMixValueMap& values)
{
    if (decoder)
        decoder->setToolConfiguration(qmixCommandText(values, ";"));
}

QMixValue MwdToolConfigDlg::readWidgetValue(std::string_view key) const
{
    const auto found = widgets.find(key);
    if (found == widgets.end())
        return {};
    QObject* object = found->second;
    // Double spin boxes are tested before spin boxes; each cast matches only its own class.
    if (auto* box = qobject_cast<QDoubleSpinBox*>(object))
        return box->value();
    if (auto* box = qobject_cast<QSpinBox*>(object))
        return box->value();
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return edit->text().toStdString();
    if (auto* group = qobject_cast<QButtonGroup*>(object))
        return std::max(group->checkedId(), 1);
    if (auto* box = qobject_cast<QComboBox*>(object))
        return comboValue(box->currentData());
    return {};
}

void MwdToolConfigDlg::setWidgetValue(std::string_view key, const QMixValue& value)
{
    const auto found = widgets.find(key);
    if (found == widgets.end())
        return;
    QObject* object = found->second;
    if (auto* box = qobject_cast<QDoubleSpinBox*>(object)) {
        box->setValue(qmixValueToDouble(value, 0.0));
    } else if (auto* box = qobject_cast<QSpinBox*>(object)) {
        box->setValue(telemetryIntValue(value, 0));
    } else if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        bool ok = false;
        edit->setText(QString::fromStdString(formatQMixValue(value, ok)));
    } else if (auto* group = qobject_cast<QButtonGroup*>(object)) {
        // A number with no matching button leaves the checked mode as it was.
        if (QAbstractButton* button = group->button(telemetryIntValue(value, 1)))
            button->setChecked(true);
    } else if (auto* box = qobject_cast<QComboBox*>(object)) {
        showComboValue(*box, key, value);
    }
}

void MwdToolConfigDlg::syncWidgets(bool toWidgets)
{
    if (!toWidgets) {
        configuration = editedConfiguration();
        return;
    }
    // Only keys present in configuration are shown; editors of other keys keep what they show.
    for (const auto& [key, object] : widgets) {
        if (const auto entry = configuration.find(key); entry != configuration.end())
            setWidgetValue(key, entry->second.value);
    }
    // Setting text by code emits no textEdited, so every sequence summary is recomputed here.
    updateAllSequenceInfo();
}

QMixValueMap MwdToolConfigDlg::editedConfiguration() const
{
    QMixValueMap edited = configuration;
    for (const auto& [key, object] : widgets) {
        // Only keys already in configuration take the editor's value; keys without an editor keep
        // their stored value.
        if (const auto entry = edited.find(key); entry != edited.end())
            entry->second = {readWidgetValue(key), true};
    }
    return edited;
}

int MwdToolConfigDlg::heldChanges() const
{
    // Returns 0 when the edits match the decoder's configuration and 1 otherwise.
    return sameMwdConfiguration(editedConfiguration(), decoderConfiguration()) ? 0 : 1;
}

void MwdToolConfigDlg::updateAllSequenceInfo()
{
    for (const auto& [key, object] : widgets)
        if (auto* edit = qobject_cast<myButtonLineEdit*>(object))
            MwdToolConfigHelpers::updateSequenceInfo(this, edit);
}

void MwdToolConfigDlg::loadConfiguration()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        load(action->data().toInt());
}

void MwdToolConfigDlg::storeConfiguration()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        store(action->data().toInt());
}

void MwdToolConfigDlg::load(int source)
{
    // The editors show what was loaded; until something is, what the operator typed stays.
    switch (source) {
    case Receiver:
        configuration = decoderConfiguration();
        break;
    case Tool:
        // Shown once the download is accepted.
        startTransfer(std::string(defaultMwdConfiguration), 0);
        return;
    case CompareBoth:
        // The decoder's configuration against the tool's: the editors keep what they show.
        if (!transfer)
            compared = decoderConfiguration();
        startTransfer(qmixCommandText(compared, ";"), 1);
        return;
    case File:
        loadFile();
        return;
    default:
        return;
    }
    syncWidgets(true);
}

void MwdToolConfigDlg::takeLoaded(const QMixValueMap& loaded)
{
    QMixValueMap merged = editedConfiguration();
    // Loaded keys replace the current edits. Keys absent from the loaded map keep what the
    // operator typed.
    for (const auto& [key, param] : loaded)
        merged[key] = param;
    configuration = std::move(merged);
    syncWidgets(true);
}

void MwdToolConfigDlg::loadFile()
{
    const QString path = askOpenFileName(this, tr("Open File"), settingValue(lastConfigFileKey).toString(),
                                         fileFilter());
    if (path.isEmpty())
        return;
    QMixValueMap opened;
    QString error;
    // Lets the file reader check each value against its editor's range; see editorRange.
    const auto range = [this](std::string_view key, const QMixValue& value) { return editorRange(key, value); };
    if (!readMwdConfigFile(path, opened, &error, range)) {
        showCritical(this, tr("Open File"), tr("Cannot read file '%1': %2").arg(path, error));
        return;
    }
    // The path is remembered once the file is read, even if it turns out to hold no data or no MWD
    // key.
    setSettingValue(lastConfigFileKey, path);
    if (opened.empty()) {
        showCritical(this, tr("Open File"), tr("No data in file '%1'").arg(path));
        return;
    }
    QMixValueMap mwd;
    QStringList others;
    for (auto& [key, param] : opened) {
        if (isMwdKey(key))
            mwd.emplace(key, std::move(param));
        else
            others << QString::fromStdString(key);
    }
    if (mwd.empty()) {
        showCritical(this, tr("Open File"),
                              tr("'%1' holds no key of the MWD tool's configuration (it holds %2): it is the file "
                                 "of another tool, and nothing was loaded.")
                                  .arg(path, shortNameList(others)));
        return;
    }
    // The MWD keys are loaded first; the warning about the keys passed over comes after.
    takeLoaded(mwd);
    if (!others.isEmpty())
        showWarning(this, tr("Open File"),
                             tr("Keys of '%1' that are not of the MWD tool's configuration were passed over: %2")
                                 .arg(path, shortNameList(others)));
}

// Returns no text when the value fits the key's editor or the key has no editor, and otherwise a
// description of what would fit.
std::optional<QString> MwdToolConfigDlg::editorRange(std::string_view key, const QMixValue& value) const
{
    const auto found = widgets.find(key);
    if (found == widgets.end())
        return std::nullopt;
    QObject* object = found->second;
    // Only an int counts as a whole number: 20.0 read as a double is refused by a spin box.
    const auto* number = std::get_if<int>(&value);
    if (auto* box = qobject_cast<QSpinBox*>(object)) {
        if (number && *number >= box->minimum() && *number <= box->maximum())
            return std::nullopt;
        return tr("a whole number from %1 to %2").arg(box->minimum()).arg(box->maximum());
    }
    if (auto* box = qobject_cast<QDoubleSpinBox*>(object)) {
        // As the box rounds it: a value of more decimals would be stored rounded.
        const double given = qmixValueToDouble(value, std::numeric_limits<double>::quiet_NaN());
        // With 6 decimals, 1.2345678 shows as 1.234568, which differs from the value, so it is
        // refused.
        const double shown = QString::number(given, 'f', box->decimals()).toDouble();
        if (given >= box->minimum() && given <= box->maximum() && qmixValueEquals(given, shown))
            return std::nullopt;
        return tr("a number from %1 to %2 with at most %3 decimals")
            .arg(box->minimum())
            .arg(box->maximum())
            .arg(box->decimals());
    }
    if (auto* group = qobject_cast<QButtonGroup*>(object)) {
        if (number && group->button(*number))
            return std::nullopt;
        const QList<QAbstractButton*> buttons = group->buttons();
        // Ids come from the first and last buttons, 1 and 4 for the modes.
        return tr("a whole number from %1 to %2").arg(group->id(buttons.first())).arg(group->id(buttons.last()));
    }
    if (auto* box = qobject_cast<QComboBox*>(object)) {
        const int index = box->findData(comboLookup(*box, value));
        // The value must be found and also equal the item's own value, so a lookup that only
        // matches after conversion is not enough.
        if (index >= 0 && qmixValueEquals(comboValue(box->itemData(index)), value))
            return std::nullopt;
        // An on/off key shows any word that says on or off, in any case.
        if (isQMixSwitchKey(key)) {
            bool word = false;
            if (const auto* text = std::get_if<std::string>(&value))
                parseQMixBool(*text, word);
            return word ? std::nullopt : std::optional(tr("On, Off, Enable or Disable"));
        }
        QStringList items;
        for (int i = 0; i < box->count(); ++i) {
            bool ok = false;
            items << QString::fromStdString(formatQMixValue(comboValue(box->itemData(i)), ok));
        }
        return tr("one of %1").arg(items.join(QStringLiteral(", ")));
    }
    return std::nullopt;
}

void MwdToolConfigDlg::store(int target)
{
    // The edits become configuration first, so every target gets what the editors show.
    syncWidgets(false);
    // The inverted flow switch is confirmed for every target, files included.
    if (qmixValueTruth(qmixValue(configuration, "InvF")) && !confirmInvertedFlow())
        return;
    switch (target) {
    case Receiver:
        applyToDecoder(configuration);
        break;
    case Tool:
        startTransfer(qmixCommandText(configuration, ";"), 2);
        break;
    case ReceiverAndTool:
        applyToDecoder(configuration);
        // The receiver is updated at once; the tool's upload reports later through
        // transferFinished.
        startTransfer(qmixCommandText(configuration, ";"), 2);
        break;
    case File:
        saveFile();
        break;
    default:
        break;
    }
}

bool MwdToolConfigDlg::confirmInvertedFlow()
{
    const QString title = tr("Upload Configuration");
    const auto answer = showWarning(
        this, title,
        tr("The configuration to upload has Inverse Flow Switch (<b>\"InvF\"</b>) is <b>ON</b>.<br>"
           "Do not forget to disable <b>\"InvF\"</b> before run.<br>Continue the operation?"),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Ok)
        return true;
    // Only a box answered with a button other than Ok gets the cancellation notice.
    if (answer != QMessageBox::NoButton)
        showInformation(this, title, tr("The operation was cancelled by the user"));
    return false;
}

void MwdToolConfigDlg::saveFile()
{
    const QString path = askSaveFileName(this, tr("Save File"), settingValue(lastConfigFileKey).toString(),
                                         fileFilter());
    if (path.isEmpty())
        return;
    QString error;
    // This writes configuration as store last synced it from the editors.
    if (!writeMwdConfigFile(path, configuration, &error)) {
        showCritical(this, tr("Save File"), tr("Cannot write file '%1': %2").arg(path, error));
        return;
    }
    setSettingValue(lastConfigFileKey, path);
}

void MwdToolConfigDlg::startTransfer(const std::string& text, int mode)
{
    // Only one transfer runs at a time. A second request only brings the open one forward, and its
    // text and mode are dropped.
    if (transfer) {
        transfer->show();
        transfer->raise();
        transfer->activateWindow();
        return;
    }
    transfer = new QMixProgressDlg(text, mode, std::string(toolId), this);
    // Queued, so that the result boxes run after the transfer has finished.
    connect(transfer, &QDialog::finished, this, &MwdToolConfigDlg::transferFinished, Qt::QueuedConnection);
    transfer->show();
}

void MwdToolConfigDlg::transferFinished(int result)
{
    // The result's message may wait while this window, and the transfer with it, goes.
    const QPointer<QMixProgressDlg> dialog = qobject_cast<QMixProgressDlg*>(sender());
    if (!dialog)
        return;
    // Cleared before any result box, so that a new transfer can start even while the result is
    // still shown.
    if (transfer == dialog)
        transfer = nullptr;
    if (result == QDialog::Accepted)
        showTransferResult(*dialog);
    if (dialog)
        dialog->deleteLater();
}

void MwdToolConfigDlg::showTransferResult(const QMixProgressDlg& dialog)
{
    const QString title = dialog.windowTitle();
    const QMixValueMap& received = dialog.receivedConfig();
    switch (dialog.mode()) {
    case 0:
        takeLoaded(received);
        showInformation(this, title, tr("Configuration file retrieved successfully"));
        break;
    case 1:
        // A mismatch is reported only if the dialog counted one and the configurations also
        // compare as different.
        if (dialog.mismatchCount() != 0 && !compareToolConfigs(compared, received)) {
            // The side-by-side table opens only when the box was answered.
            if (showCritical(this, title, tr("Configurations do NOT match")) != QMessageBox::NoButton)
                MwdToolConfigHelpers::showVariablesTable(this, compared, &received);
        } else {
            showInformation(this, title, tr("Configurations are identical"));
        }
        break;
    default:
        // Upload: the tool's answer is checked against the configuration that was stored.
        if (dialog.mismatchCount() != 0 && !compareToolConfigs(configuration, received)) {
            if (showCritical(this, title,
                             tr("Configuration file upload NOT successful!\nCheck cable connections and try sending again"))
                != QMessageBox::NoButton)
                MwdToolConfigHelpers::showVariablesTable(this, configuration, &received);
        } else {
            showInformation(this, title, tr("Configuration file uploaded successfully"));
        }
        break;
    }
}

QMenu* MwdToolConfigDlg::createSequenceMenu(QLineEdit* edit)
{
    QMenu* menu = edit->createStandardContextMenu();
    const QString name = edit->objectName();
    QString copyText;
    QStringList targets;
    QStringList presets;
    if (name.startsWith(QLatin1String("SSq"))) {
        copyText = tr("Copy this sequence to all survey sequences");
        targets = familyKeys(QStringLiteral("SSq"));
        presets = surveyPresets;
    } else if (name.startsWith(QLatin1String("TSq"))) {
        copyText = tr("Copy this sequence to all tool face sequences");
        targets = familyKeys(QStringLiteral("TSq"));
        presets = toolFacePresets;
    } else {
        return menu;
    }
    // The copy action copies the current text to the other three editors of the family.
    targets.removeAll(name);
    QAction* first = menu->actions().value(0);
    auto* copy = new QAction(copyText, menu);
    // The data list is the text to set followed by the object names of the editors that take it.
    // The text is the one present when the menu opened.
    copy->setData(QStringList{edit->text()} + targets);
    connect(copy, &QAction::triggered, this, &MwdToolConfigDlg::applySequenceAction);
    // The custom entries go before the standard ones. With no standard action, first is null and
    // they are appended.
    menu->insertAction(first, copy);
    auto* recent = new QMenu(tr("&Recently used"), menu);
    for (const QString& preset : presets) {
        QAction* action = recent->addAction(preset);
        // A preset applies only to the editor whose menu offered it.
        action->setData(QStringList{preset, name});
        connect(action, &QAction::triggered, this, &MwdToolConfigDlg::applySequenceAction);
    }
    menu->insertMenu(first, recent);
    menu->insertSeparator(first);
    return menu;
}

void MwdToolConfigDlg::showSequenceMenu(const QPoint& position)
{
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (!edit)
        return;
    execMenu(createSequenceMenu(edit), edit->mapToGlobal(position));
}

void MwdToolConfigDlg::applySequenceAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QStringList values = action->data().toStringList();
    if (values.size() < 2)
        return;
    for (qsizetype i = 1; i < values.size(); ++i) {
        // Editors are found by object name, which registerWidget set to their key.
        if (auto* edit = findChild<myButtonLineEdit*>(values[i])) {
            edit->setText(values[0]);
            // setText emits no textEdited, so the summary is refreshed here.
            MwdToolConfigHelpers::updateSequenceInfo(this, edit);
        }
    }
}

void MwdToolConfigDlg::reject()
{
    // Escape and other rejects go through close, so closeEvent can ask about unsaved changes.
    close();
}

void MwdToolConfigDlg::closeEvent(QCloseEvent* event)
{
    // The geometry is saved even when the close is refused below.
    setSettingValue(geometryKey, saveGeometry());
    syncWidgets(false);
    const HeldOnClose held = heldOnClose();
    // With Keep, any difference from the decoder's configuration refuses the close without asking.
    if (held == HeldOnClose::Keep && heldChanges() > 0) {
        event->ignore();
        return;
    }
    // With Drop, or with nothing changed, the window closes without asking.
    if (held == HeldOnClose::Drop || sameMwdConfiguration(configuration, decoderConfiguration())) {
        event->accept();
        return;
    }
    const auto answer = askQuestion(
        this, tr("Save modified configuration"),
        tr("The current configuration has been modified.\nDo you wish to save over the existing configuration?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    // A box closed without an answer is treated like Cancel.
    if (answer == QMessageBox::Cancel || answer == QMessageBox::NoButton) {
        event->ignore();
        return;
    }
    // No closes without applying the edits; Yes applies them to the decoder first.
    if (answer == QMessageBox::Yes)
        applyToDecoder(configuration);
    event->accept();
}
