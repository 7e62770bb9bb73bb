/*
 * Implements the survey comparison dialog. A Form holds the widgets, and the constructor lays them
 * out, fills the track boxes and loads the stored choices before connecting any signal, so loading
 * starts no refresh. refresh reads the two chosen tracks and a depth window, calls
 * compareProfiles, builds a model whose column layout columnOf takes from the mixed mode, and
 * swaps that model into the table. storeSettings writes the choices to the project setting only
 * when their text has changed, and never before the constructor ends. findDepthOffset lets events
 * run during its search, so m_searching blocks refresh and close until the search returns.
 */
#include "wellpath/gui/wpCompareProfiles.h"

#include "base/InputDialogs.h"
#include "base/NullValue.h"
#include "base/TextTranslator.h"
#include "base/Theme.h"
#include "base/ValueText.h"
#include "base/WidgetHelpers.h"
#include "platform/tabulix/Tabulix.h"
#include "project/MwdSurveys.h"
#include "project/ProjectSettings.h"
#include "project/SurveyParamNames.h"
#include "wellpath/gui/TrackChoices.h"
#include "wellpath/gui/wpCompareSettings.h"
#include "wellpath/wpSurveyTrack.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

// The track icon lives in this library's resources; a static library needs them named
// (outside any namespace, where the resource's functions are).
static void initCompareResources()
{
    Q_INIT_RESOURCE(wellpath_gui);
}

namespace {

constexpr QByteArrayView SettingsKey = "wpCompare";
constexpr int GroupCount = 3; // profile #1, profile #2, difference
// One MD column, then one column per parameter in each group; with 5 compared parameters that is 1
// + 3 * 5 = 16.
constexpr int ColumnCount = 1 + GroupCount * ComparedParameterCount;
constexpr double DepthMaximum = 999999999.0;
constexpr double OffsetLimit = 999.0;

// Label and table colours of the groups, light and dark theme.
struct GroupColours {
    QColor light;
    QColor dark;
};
// Indexed by group number, so the order here is profile #1, profile #2, difference, matching
// columnOf and the labels in colourLabels.
constexpr std::array<GroupColours, GroupCount> GroupColour {{
    {QColor(0x2e, 0x7d, 0x32), QColor(0x66, 0xbb, 0x6a)},
    {QColor(0x19, 0x76, 0xd2), QColor(0x42, 0xa5, 0xf5)},
    {QColor(0x6a, 0x1b, 0x9a), QColor(0xab, 0x47, 0xbc)},
}};

QColor groupColour(int group, bool dark)
{
    return dark ? GroupColour[size_t(group)].dark : GroupColour[size_t(group)].light;
}

// Text brushes of the table's groups, made once per process.
struct GroupLook {
    std::array<QBrush, GroupCount> brush;
};

// Built on the first call from the theme in use at that moment; the table's text brushes keep that
// theme afterwards, while colourLabels reads the theme again on each refresh.
const GroupLook& groupLook()
{
    static const GroupLook look = [] {
        const bool dark = isDarkTheme().dark;
        GroupLook made;
        for (int group = 0; group < GroupCount; ++group)
            made.brush[size_t(group)] = QBrush(groupColour(group, dark));
        return made;
    }();
    return look;
}

QString parameterName(int index)
{
    return surveyParamName(ComparedParameters[size_t(index)]);
}

QStringList parameterNames()
{
    QStringList names;
    for (int i = 0; i < ComparedParameterCount; ++i)
        names.append(parameterName(i));
    return names;
}

// The text is rounded to two decimals, while the exact value is kept under Qt::UserRole, where
// statisticsText reads it, so the statistics are free of that rounding.
QStandardItem* valueItem(double value)
{
    auto* item = new QStandardItem(valueToText(value, 2));
    item->setData(value, Qt::UserRole);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

// Fixed point with two decimals, padded on the left to six characters, e.g. 3.14159 gives "
// 3.14"; inside the <pre> of the statistics line the numbers keep a common width.
QString statisticsNumber(double value)
{
    return QStringLiteral("%1").arg(value, 6, 'f', 2);
}

QLabel* boldLabel(const QString& text, const char* objectName)
{
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(objectName));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QCheckBox* checkBox(const QString& text, const char* objectName)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QLatin1String(objectName));
    return box;
}

QDoubleSpinBox* spinBox(const char* objectName, double minimum, double maximum)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QLatin1String(objectName));
    box->setRange(minimum, maximum);
    return box;
}

QComboBox* comboBox(const char* objectName)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(objectName));
    return box;
}

void addFixedSpace(QHBoxLayout* row)
{
    row->addSpacerItem(new QSpacerItem(25, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

} // namespace

// make_unique in the constructor creates the members in declaration order, without a parent;
// buildForm puts them into the dialog's layouts, which makes the dialog their parent and owner.
struct wpCompareProfiles::Form {
    QLabel* lblProfile1 = boldLabel(tr("Profile #1"), "lblProfile1");
    QComboBox* cbTrack1 = comboBox("cbTrack1");
    QCheckBox* cbCustomDepth0 = checkBox(tr("From"), "cbCustomDepth0");
    QDoubleSpinBox* eDepth0 = spinBox("eDepth0", 0.0, DepthMaximum);
    QCheckBox* cbCustomDepth1 = checkBox(tr("To"), "cbCustomDepth1");
    QDoubleSpinBox* eDepth1 = spinBox("eDepth1", 0.0, DepthMaximum);
    QLabel* lblProfile2 = boldLabel(tr("Profile #2"), "lblProfile2");
    QComboBox* cbTrack2 = comboBox("cbTrack2");
    QCheckBox* cbRelocEnable = checkBox(tr("Relocate Section"), "cbRelocEnable");
    QDoubleSpinBox* eReloc = spinBox("eReloc", -OffsetLimit, OffsetLimit);
    QToolButton* btnFindOffset = new QToolButton;
    QFrame* frame = new QFrame;
    QLabel* lblResult = boldLabel(tr("Result"), "lblResult");
    QCheckBox* cbMixedMode = checkBox(tr("Group by parameter"), "cbMixedMode");
    QHBoxLayout* hlFilter = new QHBoxLayout;
    QTableView* table = new QTableView;
    QLabel* lStat = new QLabel;
    QDialogButtonBox* bb = new QDialogButtonBox(QDialogButtonBox::Close);
};

// Order matters: the track boxes need their items before applySettings picks indices, signals are
// connected only after the stored choices are set, and the filter boxes must exist before
// updateDepthLimits runs the first refresh, because updateColumnVisibility dereferences them.
wpCompareProfiles::wpCompareProfiles(QWidget* parent)
    : QDialog(parent)
    , m_form(std::make_unique<Form>())
{
    initCompareResources();
    buildForm();
    fillTrackBoxes();
    const wpCompareSettings settings = applySettings();

    Form& f = *m_form;
    connect(f.cbTrack1, &QComboBox::currentIndexChanged, this, &wpCompareProfiles::refresh);
    connect(f.cbTrack2, &QComboBox::currentIndexChanged, this, &wpCompareProfiles::refresh);
    connect(f.cbMixedMode, &QCheckBox::toggled, this, &wpCompareProfiles::refresh);
    connect(f.cbRelocEnable, &QCheckBox::toggled, this, &wpCompareProfiles::refresh);
    // Each toggle passes its own box, so updateDepthLimits knows which remembered depth to restore
    // or keep.
    connect(f.cbCustomDepth0, &QCheckBox::toggled, this, [this] { updateDepthLimits(m_form->cbCustomDepth0); });
    connect(f.cbCustomDepth1, &QCheckBox::toggled, this, [this] { updateDepthLimits(m_form->cbCustomDepth1); });
    connect(f.bb, &QDialogButtonBox::clicked, this, &wpCompareProfiles::onButtonClicked);
    connect(f.btnFindOffset, &QToolButton::clicked, this, &wpCompareProfiles::findDepthOffset);
    m_export = f.bb->addButton(tr("&Export"), QDialogButtonBox::ActionRole);
    m_refresh = f.bb->addButton(tr("&Refresh"), QDialogButtonBox::ActionRole);
    // The depth and offset spin boxes have no change signal connected; their edits take effect at
    // the next refresh, which Enter starts through this default button.
    m_refresh->setDefault(true);

    addFilterBoxes(settings);
    // No box counts as toggled, so no depth is remembered; this runs the first refresh, whose
    // storeSettings call still finds m_storedText null and writes nothing.
    updateDepthLimits();
    // Opening the window changes nothing in the file; from here on each choice is stored.
    m_storedText = settingsText();
}

wpCompareProfiles::~wpCompareProfiles() = default;

void wpCompareProfiles::buildForm()
{
    Form& f = *m_form;
    setWindowTitle(tr("Compare surveys"));
    resize(680, 420);
    f.btnFindOffset->setObjectName(QStringLiteral("btnFindOffset"));
    f.btnFindOffset->setText(tr("&Find..."));
    f.frame->setObjectName(QStringLiteral("frame"));
    f.frame->setFrameShape(QFrame::HLine);
    f.frame->setFrameShadow(QFrame::Raised);
    f.hlFilter->setObjectName(QStringLiteral("hlFilter"));
    f.table->setObjectName(QStringLiteral("table"));
    f.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.table->horizontalHeader()->setDefaultSectionSize(70);
    f.table->verticalHeader()->hide();
    f.table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    f.table->verticalHeader()->setDefaultSectionSize(f.table->verticalHeader()->minimumSectionSize());
    f.lStat->setObjectName(QStringLiteral("lStat"));
    f.bb->setObjectName(QStringLiteral("bb"));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* profile1 = new QHBoxLayout;
    profile1->addWidget(f.lblProfile1);
    profile1->addWidget(f.cbTrack1);
    addFixedSpace(profile1);
    profile1->addWidget(f.cbCustomDepth0);
    profile1->addWidget(f.eDepth0);
    addFixedSpace(profile1);
    profile1->addWidget(f.cbCustomDepth1);
    profile1->addWidget(f.eDepth1);
    profile1->addStretch();
    auto* profile2 = new QHBoxLayout;
    profile2->addWidget(f.lblProfile2);
    profile2->addWidget(f.cbTrack2);
    addFixedSpace(profile2);
    profile2->addWidget(f.cbRelocEnable);
    profile2->addWidget(f.eReloc);
    profile2->addWidget(f.btnFindOffset);
    profile2->addStretch();
    auto* result = new QHBoxLayout;
    result->addWidget(f.lblResult);
    result->addWidget(f.cbMixedMode);
    result->addLayout(f.hlFilter);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(f.lStat, 1);
    bottom->addWidget(f.bb);
    layout->addLayout(profile1);
    layout->addLayout(profile2);
    layout->addWidget(f.frame);
    layout->addLayout(result);
    layout->addWidget(f.table);
    layout->addLayout(bottom);

    setTabOrder(f.cbTrack1, f.cbCustomDepth0);
    setTabOrder(f.cbCustomDepth0, f.eDepth0);
    setTabOrder(f.eDepth0, f.cbCustomDepth1);
    setTabOrder(f.cbCustomDepth1, f.eDepth1);
    setTabOrder(f.eDepth1, f.cbTrack2);
    setTabOrder(f.cbTrack2, f.cbRelocEnable);
    setTabOrder(f.cbRelocEnable, f.eReloc);
    setTabOrder(f.eReloc, f.btnFindOffset);
    setTabOrder(f.btnFindOffset, f.cbMixedMode);
    setTabOrder(f.cbMixedMode, f.table);
    setTabOrder(f.table, f.bb);
}

// Item data is the track id, which chosenTrack reads back; the items follow the order of
// MwdSurveys' list, and the stored choice is a position in that order.
void wpCompareProfiles::fillTrackBoxes()
{
    const QIcon icon(QStringLiteral(":icons/wellpath.png"));
    for (QComboBox* box : {m_form->cbTrack1, m_form->cbTrack2}) {
        // The well's tracks by the names the project file has for them.
        keepDataTexts(box);
        for (const MwdSurveys::Entry& entry : MwdSurveys::instance()->list())
            box->addItem(icon, entry.name, entry.trackId);
    }
}

// Runs before any signal is connected, so setting the widgets here starts no refresh; the returned
// settings also give addFilterBoxes its filter states.
wpCompareSettings wpCompareProfiles::applySettings()
{
    Form& f = *m_form;
    const wpCompareSettings settings = wpCompareSettings::fromStoredText(projectSettingValue(SettingsKey).toByteArray());
    m_customDepth0 = settings.customD0;
    m_customDepth1 = settings.customD1;
    f.cbCustomDepth0->setChecked(settings.d0IsCustom);
    f.cbCustomDepth1->setChecked(settings.d1IsCustom);
    f.eDepth0->setValue(m_customDepth0);
    f.eDepth1->setValue(m_customDepth1);
    f.cbTrack1->setCurrentIndex(settings.track1);
    f.cbTrack2->setCurrentIndex(settings.track2);
    f.cbMixedMode->setChecked(settings.mixedMode);
    m_mixedMode = settings.mixedMode;
    return settings;
}

// One check box per compared parameter, keyed in m_filters by parameter id; toggling one hides or
// shows columns and stores the choices without a refresh.
void wpCompareProfiles::addFilterBoxes(const wpCompareSettings& settings)
{
    for (int i = 0; i < ComparedParameterCount; ++i) {
        auto* box = new QCheckBox(parameterName(i));
        box->setChecked(settings.showParam[size_t(i)]);
        m_filters.insert(ComparedParameters[size_t(i)], box);
        connect(box, &QCheckBox::toggled, this, &wpCompareProfiles::updateColumnVisibility);
        m_form->hlFilter->addWidget(box);
    }
    m_form->hlFilter->addStretch();
}

// Reads the theme on each call, so the labels follow a theme switch at the next refresh.
void wpCompareProfiles::colourLabels()
{
    const bool dark = isDarkTheme().dark;
    const std::array<QLabel*, GroupCount> labels {m_form->lblProfile1, m_form->lblProfile2, m_form->lblResult};
    for (int group = 0; group < GroupCount; ++group)
        labels[size_t(group)]->setStyleSheet(
            QStringLiteral("QLabel { color: %1; }").arg(groupColour(group, dark).name()));
}

// Null when the box has no current item; otherwise the id in the item data is looked up in
// MwdSurveys, and both callers check the result for null.
wpSurveyTrack* wpCompareProfiles::chosenTrack(const QComboBox* box) const
{
    if (box->currentIndex() < 0)
        return nullptr;
    return MwdSurveys::instance()->track(box->currentData(Qt::UserRole).toInt());
}

// The MD span from profile #1's first station to its last, e.g. stations from 500 to 2500 give
// 500..2500; fewer than two stations give 0..0.
DepthWindow wpCompareProfiles::automaticWindow(const wpSurveyTrack& first) const
{
    if (first.count() < 2)
        return {0.0, 0.0};
    return {first.stations().first().value(SurveyParam::MD), first.stations().last().value(SurveyParam::MD)};
}

// With P parameters, the grouped layout gives each group its own block (1 + P * group + index),
// and the mixed layout puts the three groups of one parameter side by side (1 + 3 * index +
// group); for P = 5, group 2, index 1 that is column 12 grouped or 6 mixed.
int wpCompareProfiles::columnOf(int group, int index) const
{
    return m_mixedMode ? 1 + GroupCount * index + group : 1 + ComparedParameterCount * group + index;
}

// Inverse of columnOf in the current mode: with P = 5, grouped column 12 gives k = 11 and (11 / 5,
// 11 % 5) = (2, 1); mixed column 6 gives k = 5 and (5 % 3, 5 / 3) = (2, 1). The MD column gives
// nothing.
std::optional<std::pair<int, int>> wpCompareProfiles::parameterOfColumn(int column) const
{
    if (column < 1 || column >= ColumnCount)
        return std::nullopt;
    const int k = column - 1;
    if (m_mixedMode)
        return std::pair(k % GroupCount, k / GroupCount);
    return std::pair(k / ComparedParameterCount, k % ComparedParameterCount);
}

// Header items are created and coloured first, because nameHeaders only retitles items that
// already exist; each row then puts MD in column 0 and every group value where columnOf says, so
// m_mixedMode at build time fixes the layout.
QStandardItemModel* wpCompareProfiles::makeModel(const std::vector<ComparisonRow>& rows)
{
    const GroupLook& look = groupLook();
    auto* model = new QStandardItemModel(0, ColumnCount, this);
    for (int group = 0; group < GroupCount; ++group) {
        for (int i = 0; i < ComparedParameterCount; ++i) {
            auto* header = new QStandardItem;
            header->setForeground(look.brush[size_t(group)]);
            model->setHorizontalHeaderItem(columnOf(group, i), header);
        }
    }
    nameHeaders(model);
    for (const ComparisonRow& row : rows) {
        QList<QStandardItem*> items(ColumnCount);
        items[0] = valueItem(row.md);
        const std::array<const std::array<double, ComparedParameterCount>*, GroupCount> groups {&row.first, &row.second,
                                                                                                  &row.difference};
        for (int group = 0; group < GroupCount; ++group) {
            for (int i = 0; i < ComparedParameterCount; ++i) {
                QStandardItem* item = valueItem((*groups[size_t(group)])[size_t(i)]);
                item->setForeground(look.brush[size_t(group)]);
                items[columnOf(group, i)] = item;
            }
        }
        model->appendRow(items);
    }
    return model;
}

// The choices are stored even when a track is missing, so a change to one box is kept before the
// second box is chosen.
void wpCompareProfiles::refresh()
{
    // The offset search lets events run; a refresh then would pull the tracks from under it.
    if (m_searching)
        return;
    Form& f = *m_form;
    colourLabels();
    const bool relocate = f.cbRelocEnable->isChecked();
    f.eReloc->setVisible(relocate);
    f.btnFindOffset->setVisible(relocate);
    // Without relocation the offset is zero whatever the spin box holds, e.g. an offset of 12.5
    // has no effect until the box is checked.
    const double offset = relocate ? f.eReloc->value() : 0.0;
    m_mixedMode = f.cbMixedMode->isChecked();
    storeSettings();
    wpSurveyTrack* first = chosenTrack(f.cbTrack1);
    wpSurveyTrack* second = chosenTrack(f.cbTrack2);
    if (!first || !second)
        return;

    // Each end comes from its custom spin box when that box is checked; otherwise the spin box is
    // overwritten to show the automatic end.
    DepthWindow window = automaticWindow(*first);
    if (f.cbCustomDepth0->isChecked())
        window.from = f.eDepth0->value();
    else
        f.eDepth0->setValue(window.from);
    if (f.cbCustomDepth1->isChecked())
        window.to = f.eDepth1->value();
    else
        f.eDepth1->setValue(window.to);

    QStandardItemModel* model = makeModel(compareProfiles(*first, *second, window, offset));
    // setModel leaves the old selection model alive, so it is taken before the swap and deleted
    // after; the old model is deleted too, and the new selection model needs its signal connected
    // again.
    QItemSelectionModel* oldSelection = f.table->selectionModel();
    f.table->setModel(model);
    delete oldSelection;
    delete m_model;
    m_model = model;
    updateColumnVisibility();
    connect(f.table->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            &wpCompareProfiles::showColumnStatistics);
    // Shows statistics for the parameter remembered from the last chosen column, placed by the
    // current layout, so a switch of mode keeps the same parameter.
    f.lStat->setText(statisticsText(columnOf(m_statisticsGroup, m_statisticsIndex)));
}

// Checking a box puts its remembered depth back into the spin box; unchecking saves the spin box
// value first, since refresh then overwrites it with the automatic end. E.g. custom 1200, uncheck:
// 1200 is kept and 500 shown; check again: 1200 returns.
void wpCompareProfiles::updateDepthLimits(QCheckBox* toggled)
{
    Form& f = *m_form;
    f.eDepth0->setEnabled(f.cbCustomDepth0->isChecked());
    f.eDepth1->setEnabled(f.cbCustomDepth1->isChecked());
    const auto remember = [toggled](QCheckBox* box, QDoubleSpinBox* depth, double& remembered) {
        if (toggled != box)
            return;
        if (box->isChecked())
            depth->setValue(remembered);
        else
            remembered = depth->value();
    };
    remember(f.cbCustomDepth0, f.eDepth0, m_customDepth0);
    remember(f.cbCustomDepth1, f.eDepth1, m_customDepth1);
    refresh();
}

// Each parameter's filter box hides or shows its three group columns together; refresh calls this
// again after every model swap.
void wpCompareProfiles::updateColumnVisibility()
{
    for (int i = 0; i < ComparedParameterCount; ++i) {
        const bool hidden = !m_filters.value(ComparedParameters[size_t(i)])->isChecked();
        for (int group = 0; group < GroupCount; ++group)
            m_form->table->setColumnHidden(columnOf(group, i), hidden);
    }
    // Each header shown is read whole: "AZwrk (#1)" is wider than a value.
    reserveHeaderWidth(m_form->table, HeaderRoom::Columns);
    storeSettings();
}

void wpCompareProfiles::showColumnStatistics(const QModelIndex& current)
{
    m_form->lStat->setText(statisticsText(current.column()));
}

// Also updates the remembered parameter, so a later refresh describes the same parameter; the MD
// column can be described but leaves the remembered parameter unchanged.
QString wpCompareProfiles::statisticsText(int column)
{
    // No model, fewer than two rows, or a column outside the model give an empty line.
    if (!m_model || m_model->rowCount() < 2 || column < 0 || column >= m_model->columnCount())
        return {};
    if (const auto parameter = parameterOfColumn(column)) {
        m_statisticsGroup = parameter->first;
        m_statisticsIndex = parameter->second;
    }
    std::vector<double> values;
    values.reserve(size_t(m_model->rowCount()));
    for (int row = 0; row < m_model->rowCount(); ++row)
        values.push_back(m_model->item(row, column)->data(Qt::UserRole).toDouble());
    const ValueStatistics statistics = valueStatistics(values);
    if (statistics.count == 0)
        return {};
    // The title is HTML-escaped because the line is rich text; the Greek mu and sigma label the
    // mean and the deviation.
    const QString header = m_model->horizontalHeaderItem(column)->text().toHtmlEscaped();
    return QStringLiteral("<pre><u>%1</u> <b>min:</b>%2; <b>max:</b>%3; <b>%4:</b>%5; <b>%6:</b>%7")
        .arg(header, statisticsNumber(statistics.min), statisticsNumber(statistics.max), QString(QChar(0x03BC)),
             statisticsNumber(statistics.mean), QString(QChar(0x03C3)), statisticsNumber(statistics.deviation));
}

// Lets events run during the search, so it holds the tracks through QPointer and sets m_searching,
// which makes refresh and closeEvent do nothing meanwhile.
void wpCompareProfiles::findDepthOffset()
{
    if (m_searching)
        return;
    const QStringList names = parameterNames();
    bool ok = false;
    const QString chosen = askItem(this, tr("Find depth offset"), tr("Parameter to minimize errors:"), names, 0, &ok);
    // The answer is matched back to its position in the list, which indexes ComparedParameters; a
    // cancelled dialog or an unknown text stops here.
    const qsizetype index = names.indexOf(chosen);
    if (!ok || index < 0)
        return;
    Form& f = *m_form;
    QPointer<wpSurveyTrack> first = chosenTrack(f.cbTrack1);
    QPointer<wpSurveyTrack> second = chosenTrack(f.cbTrack2);
    if (!first || !second)
        return;
    DepthWindow window;
    if (f.cbCustomDepth0->isChecked())
        window.from = f.eDepth0->value();
    if (f.cbCustomDepth1->isChecked())
        window.to = f.eDepth1->value();

    // A child of the window, which may go while the search lets events through.
    const QPointer<QProgressDialog> progress =
        new QProgressDialog(tr("Calculation"), tr("&Cancel"), 0, OffsetCandidateCount, this);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setMinimumDuration(0);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_searching = true;
    const OffsetSearch search = ::findDepthOffset(*first, *second, ComparedParameters[size_t(index)], window,
                                                  [&](int step) {
                                                      progress->setValue(step);
                                                      // Letting events run keeps the progress dialog and
                                                      // its Cancel button working; the same events may
                                                      // delete a track or this window.
                                                      QCoreApplication::processEvents();
                                                      // A track let go meanwhile ends the search.
                                                      return progress && !progress->wasCanceled() && first && second;
                                                  });
    // The cursor is restored before the check below, so it comes back even when the window has
    // gone.
    QGuiApplication::restoreOverrideCursor();
    // A vanished progress dialog means its parent, this window, may be gone too, so no member is
    // touched after this point.
    if (!progress)
        return;
    m_searching = false;
    delete progress.data();
    if (search.cancelled || !search.offset)
        return;
    f.eReloc->setValue(*search.offset);
    refresh();
}

void wpCompareProfiles::onButtonClicked(QAbstractButton* button)
{
    // Export and Refresh are told apart by the button pointers kept when they were added.
    if (button == m_export)
        exportTable();
    else if (button == m_refresh)
        refresh();
}

void wpCompareProfiles::exportTable()
{
    if (!m_model)
        return;
    Tabulix::ColumnProperties columns;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // Only headers with a brush pass on their colour; the MD header has none, so its column
        // keeps the default.
        const QBrush text = m_model->horizontalHeaderItem(column)->foreground();
        if (text.style() != Qt::NoBrush)
            columns[column]["color"] = text.color();
    }
    const QString header = tr("Profile #1: <b>%1</b><br>Profile #2: <b>%2</b>")
                               .arg(m_form->cbTrack1->currentText().toHtmlEscaped(),
                                    m_form->cbTrack2->currentText().toHtmlEscaped());
    const Tabulix::Table table {tr("Compare"), QPixmap(), header, m_model, 97.0, 90.0, columns, 7.5, 1};
    Tabulix::exportReport(table, this);
}

// In the language in use: when the table is made, and again after a switch.
void wpCompareProfiles::nameHeaders(QStandardItemModel* model)
{
    const std::array<QString, GroupCount> patterns{tr("%1 (#1)"), tr("%1 (#2)"), tr("%1 (e)")};
    // The MD header item is replaced on each call, while the group headers are retitled in place,
    // so they keep their colours.
    model->setHorizontalHeaderItem(0, new QStandardItem(tr("MD")));
    for (int group = 0; group < GroupCount; ++group) {
        for (int i = 0; i < ComparedParameterCount; ++i)
            model->horizontalHeaderItem(columnOf(group, i))->setText(patterns[size_t(group)].arg(parameterName(i)));
    }
}

void wpCompareProfiles::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Both track boxes are retitled by track id, and each keeps its current choice.
        renameTrackChoices(m_form->cbTrack1);
        renameTrackChoices(m_form->cbTrack2);
        if (auto* model = qobject_cast<QStandardItemModel*>(m_form->table->model()))
            nameHeaders(model);
        // The statistics line names its column by its title: the current
        // column's, or after a refresh the parameter's shown last.
        const QModelIndex current = m_form->table->currentIndex();
        m_form->lStat->setText(
            statisticsText(current.isValid() ? current.column() : columnOf(m_statisticsGroup, m_statisticsIndex)));
    }
}

void wpCompareProfiles::closeEvent(QCloseEvent* event)
{
    // The offset search runs inside a slot of this window.
    if (m_searching) {
        // Ignoring the close keeps the dialog and its members alive until the search returns to
        // its slot.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The custom depths come from the remembered values, not the spin boxes, and the tracks from their
// combo positions; storeSettings compares the resulting compact JSON byte for byte.
QByteArray wpCompareProfiles::settingsText() const
{
    wpCompareSettings settings;
    settings.customD0 = m_customDepth0;
    settings.customD1 = m_customDepth1;
    settings.d0IsCustom = m_form->cbCustomDepth0->isChecked();
    settings.d1IsCustom = m_form->cbCustomDepth1->isChecked();
    settings.track1 = m_form->cbTrack1->currentIndex();
    settings.track2 = m_form->cbTrack2->currentIndex();
    settings.mixedMode = m_mixedMode;
    for (int i = 0; i < ComparedParameterCount; ++i)
        settings.showParam[size_t(i)] = m_filters.value(ComparedParameters[size_t(i)])->isChecked();
    return QJsonDocument(settings.toJson()).toJson(QJsonDocument::Compact);
}

// Stored as they change, never at the close, which comes after the question that
// counts what the project file refused. A refused text stays pending (read back,
// counted, and stored with a later save), so it is not written again here.
void wpCompareProfiles::storeSettings()
{
    if (m_storedText.isNull()) // still being built
        return;
    const QByteArray text = settingsText();
    // Unchanged choices write nothing, e.g. a Refresh with the same tracks and boxes leaves the
    // project setting untouched.
    if (text == m_storedText)
        return;
    setProjectSettingValue(SettingsKey, QString::fromUtf8(text));
    m_storedText = text;
}
