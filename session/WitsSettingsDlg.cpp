/*
 * Edits a WitsConnection's settings. fillForm copies settings into the widgets, formSettings reads
 * them back, and apply hands them to the connection as JSON. In the routes table, describeRow
 * rewrites the read-only third column whenever a row is inserted or an editable cell changes. It
 * also marks empty names and unsendable codes in an error colour. Rows without a name or a valid
 * code are dropped on saving. OK and Apply are refused while two kept routes name one column.
 */
#include "session/WitsSettingsDlg.h"

#include "base/EditableTableView.h"
#include "base/MessageBoxes.h"
#include "base/Settings.h"
#include "base/Theme.h"
#include "base/WidgetHelpers.h"
#include "base/WindowGeometry.h"
#include "comm/SerialComboBox.h"
#include "downhole/VarCatalog.h"
#include "downhole/VarDescription.h"
#include "project/gui/ColumnTwinRefusal.h"
#include "project/gui/MwdParameterDelegate.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "session/WitsConnection.h"
#include "session/WitsLogModel.h"
#include "session/WitsPacket.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {

// Settings key for the dialog geometry: restored in the constructor and saved in done.
constexpr const char* kGeometryKey = "gui/wits/geometry";

QBrush errorBrush()
{
    // Cells in this colour keep their route from being stored; the shade follows the dark or light
    // theme.
    return QBrush(isDarkTheme().dark ? QColor(239, 83, 80) : QColor(198, 40, 40));
}

// The first IPv4 address of this computer that is not the loopback, where stations connect.
QString localAddress()
{
    // Falls back to the loopback address when the machine has no other IPv4 address, for example
    // with no network up.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString routeDescription(const QString& name)
{
    // Names of tables and catalogue variables are looked up as Latin-1, so the route name is
    // converted once and used for both lookups.
    const QByteArray latin = name.toLatin1();
    int column = -1;
    // findTableByColumn fills column with the index of the matching column; a table's column takes
    // precedence over the catalogue description.
    if (MwdTable* table = MwdTables::instance()->findTableByColumn(QLatin1String(latin), &column)) {
        const MwdTrackHeader& header = table->header();
        return WitsSettingsDlg::tr("%1 [track: \"%2\"]")
            .arg(translatedVarDescription(header.columns.at(column).desc), header.name);
    }
    return translatedVarDescription(varDescription(std::string_view(latin.constData(), size_t(latin.size()))));
}

} // namespace

WitsSettingsDlg::WitsSettingsDlg(WitsConnection* connection, QWidget* parent)
    : QDialog(parent)
    , connection(connection)
    , routes(new QStandardItemModel(0, 3, this))
{
    setWindowTitle(tr("WITS Settings"));
    appendEolBox = new QCheckBox(tr("Append EOL to packet"), this);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply
                                       | QDialogButtonBox::RestoreDefaults,
                                   this);
    auto* logButton = new QPushButton(tr("&Log..."), this);
    nameWidgets({{appendEolBox, "appendEol"}, {buttons, "buttons"}, {logButton, "logButton"}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTransportGroup());
    layout->addWidget(buildCommonGroup());
    layout->addWidget(buildSurveyGroup());
    // Stretch factor 1 gives the route table all the extra height when the dialog grows.
    layout->addWidget(buildRoutesGroup(), 1);
    layout->addWidget(appendEolBox);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(logButton);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    connect(logButton, &QPushButton::clicked, this, &WitsSettingsDlg::showLog);
    connect(buttons, &QDialogButtonBox::clicked, this, &WitsSettingsDlg::onButton);
    connect(transportCombo, &QComboBox::currentIndexChanged, this, &WitsSettingsDlg::showTransportWidgets);
    connect(routes, &QStandardItemModel::itemChanged, this, &WitsSettingsDlg::onRouteChanged);
    // appendRow, and rows the view adds, raise rowsInserted rather than itemChanged, so each new
    // row is described here.
    connect(routes, &QStandardItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row)
            describeRow(row);
    });

    // The form is filled after every connection is made, so the rows it appends are described
    // through rowsInserted.
    fillForm(connection->settings());
    restoreWithinScreen(this, settingValue(kGeometryKey).toByteArray());
}

WitsSettingsDlg::~WitsSettingsDlg() = default;

QWidget* WitsSettingsDlg::buildTransportGroup()
{
    auto* group = new QGroupBox(tr("Type of connection"), this);
    transportCombo = new QComboBox(group);
    // The combo order differs from the enum order; each item carries the enum number as data, so
    // findData and currentData convert both ways.
    const std::pair<const char*, WitsTransport> kinds[] = {
        {QT_TR_NOOP("None"), WitsTransport::None},           {QT_TR_NOOP("Serial"), WitsTransport::Serial},
        {QT_TR_NOOP("TCP client"), WitsTransport::TcpClient}, {QT_TR_NOOP("TCP server"), WitsTransport::TcpServer},
        {QT_TR_NOOP("UDP"), WitsTransport::Udp},
    };
    for (const auto& [text, transport] : kinds)
        transportCombo->addItem(tr(text), int(transport));
    tcpField = new QLineEdit(group);
    tcpField->setToolTip(tr("IP address and port number of the server you want to connect"));
    udpField = new QLineEdit(group);
    portSpin = new QSpinBox(group);
    // Port 0 would listen wherever the system chooses, where no station looks.
    portSpin->setRange(1, 65535);
    portSpin->setToolTip(tr("Port number on your local machine where Velmora should listen for incoming connections"));
    addressLabel = new QLabel(group);
    serialPicker = new SerialComboBox(group);
    nameWidgets({{transportCombo, "transport"},
                 {tcpField, "remoteTcp"},
                 {udpField, "remoteUdp"},
                 {portSpin, "serverPort"},
                 {addressLabel, "localAddress"},
                 {serialPicker, "serialPort"}});
    auto* row = new QHBoxLayout(group);
    for (QWidget* widget : {static_cast<QWidget*>(transportCombo), static_cast<QWidget*>(tcpField),
                            static_cast<QWidget*>(udpField), static_cast<QWidget*>(portSpin),
                            static_cast<QWidget*>(addressLabel), static_cast<QWidget*>(serialPicker)})
        row->addWidget(widget);
    row->addStretch(1);
    return group;
}

QWidget* WitsSettingsDlg::buildCommonGroup()
{
    auto* group = new QGroupBox(tr("Common parameters"), this);
    wellIdField = new QLineEdit(group);
    wellIdField->setMaxLength(16);
    stkNumField = new QLineEdit(group);
    stkNumField->setMaxLength(2);
    activityCombo = new QComboBox(group);
    activityCombo->setMinimumContentsLength(10);
    // Each item gets only its code now; showActivityNames sets the texts, and does so again on a
    // language change.
    for (const auto& [code, text] : witsActivityCodes())
        activityCombo->addItem(QString(), code);
    showActivityNames();
    nameWidgets({{wellIdField, "wellId"}, {stkNumField, "stkNum"}, {activityCombo, "actCod"}});
    auto* form = new QFormLayout(group);
    form->addRow(tr("Well Identifier"), wellIdField);
    form->addRow(tr("Sidetrack/Hole Sect No."), stkNumField);
    form->addRow(tr("Activity Code"), activityCombo);
    return group;
}

QWidget* WitsSettingsDlg::buildSurveyGroup()
{
    auto* group = new QGroupBox(tr("Survey Sequences Format"), this);
    dirOnlyButton = new QRadioButton(tr("&Only directional (MD, INC, AZM)"), group);
    allButton = new QRadioButton(tr("&All (MD, TVD, INC, AZM, NORTH, EAST, DLS)"), group);
    nameWidgets({{dirOnlyButton, "surveyDirOnly"}, {allButton, "surveyAll"}});
    auto* column = new QVBoxLayout(group);
    column->addWidget(dirOnlyButton);
    column->addWidget(allButton);
    return group;
}

QWidget* WitsSettingsDlg::buildRoutesGroup()
{
    auto* group = new QGroupBox(tr("Auto Send Parameters"), this);
    routes->setHorizontalHeaderLabels({tr("Parameter"), tr("Code"), tr("Description")});
    // New rows start from this one: no name, code 999, not sent automatically.
    auto* prototype = new QStandardItem;
    prototype->appendRow(routeRow({QString(), 999, false}));
    routes->setItemPrototype(prototype);
    routeView = new EditableTableView(group);
    routeView->setObjectName(QStringLiteral("routes"));
    routeView->setModel(routes);
    // Only the name column gets the parameter delegate; code and description use the default
    // editing.
    routeView->setItemDelegateForColumn(NameColumn, new MwdParameterDelegate(routeView));
    auto* column = new QVBoxLayout(group);
    column->addWidget(routeView);
    return group;
}

QList<QStandardItem*> WitsSettingsDlg::routeRow(const WitsRoute& route) const
{
    auto* name = new QStandardItem(route.name);
    name->setCheckable(true);
    // The name cell's check box stores autoSend, and rowRoute reads it back.
    name->setCheckState(route.autoSend ? Qt::Checked : Qt::Unchecked);
    auto* code = new QStandardItem;
    // Stored as an int in EditRole, so the code is edited as a number and read back with toInt.
    code->setData(route.code, Qt::EditRole);
    auto* description = new QStandardItem;
    description->setEditable(false);
    return {name, code, description};
}

void WitsSettingsDlg::fillForm(const WitsSettings& settings)
{
    // A transport value missing from the combo makes findData return -1, leaving no item selected.
    transportCombo->setCurrentIndex(transportCombo->findData(int(settings.device.transport)));
    tcpField->setText(settings.device.remoteTcp);
    udpField->setText(settings.device.remoteUdp);
    portSpin->setValue(settings.device.serverPort);
    serialPicker->setCurrentPort(settings.device.serialName);
    wellIdField->setText(settings.wellId);
    stkNumField->setText(settings.stkNum);
    // An activity code outside the list likewise leaves the combo empty.
    activityCombo->setCurrentIndex(activityCombo->findData(settings.actCod));
    (settings.surveyDirOnly ? dirOnlyButton : allButton)->setChecked(true);
    appendEolBox->setChecked(settings.appendEol);
    // Old rows are cleared first; each appended row gets its description through the rowsInserted
    // handler.
    routes->removeRows(0, routes->rowCount());
    for (const WitsRoute& route : settings.routes)
        routes->appendRow(routeRow(route));
    // Called directly because currentIndexChanged is not emitted when the transport index stays
    // the same.
    showTransportWidgets();
}

void WitsSettingsDlg::onRouteChanged(QStandardItem* item)
{
    // describing stops recursion: describeRow sets backgrounds and texts, which raise itemChanged
    // again. Edits to the description column are ignored.
    if (!describing && item->column() != DescriptionColumn)
        describeRow(item->row());
}

// Marks the cells that keep a route from being sent, and tells what the route sends.
void WitsSettingsDlg::describeRow(int row)
{
    describing = true;
    QStandardItem* name = routes->item(row, NameColumn);
    QStandardItem* codeItem = routes->item(row, CodeColumn);
    // An empty or non-numeric code reads as 0, which is not sendable and so is marked.
    const int code = codeItem->data(Qt::EditRole).toInt();
    QString description;
    if (name->text().isEmpty()) {
        name->setBackground(errorBrush());
    } else {
        // Clearing the role returns the cell to the view's normal background.
        name->setData(QVariant(), Qt::BackgroundRole);
        description = routeDescription(name->text());
    }
    if (wits::isSendableCode(code)) {
        codeItem->setData(QVariant(), Qt::BackgroundRole);
        codeItem->setToolTip(QString());
    } else {
        codeItem->setBackground(errorBrush());
        codeItem->setToolTip(tr("Not kept: a WITS code is four digits, record 01 to 99 and item 09 to 99"));
    }
    if (wits::depthItemOf(code) != 0)
        description += QStringLiteral(" [MD: %1]").arg(code - 3, 4, 10, QLatin1Char('0'));
    // A long description is cut to its column; the tool tip holds it whole.
    QStandardItem* described = routes->item(row, DescriptionColumn);
    described->setText(description);
    described->setToolTip(description);
    describing = false;
}

// Each activity as its code and its name in the language of the texts.
void WitsSettingsDlg::showActivityNames()
{
    const QList<QPair<int, QString>> codes = witsActivityCodes();
    // Bounded by both counts, so a combo and a list of different lengths cannot index past either.
    for (int index = 0; index < activityCombo->count() && index < codes.size(); ++index) {
        const auto& [code, text] = codes[index];
        activityCombo->setItemText(
            index, QStringLiteral("%1 - %2").arg(code).arg(QCoreApplication::translate("WitsStandard", qPrintable(text))));
    }
    remeasureItems(activityCombo);
}

// The activities, the routes and the server's address are shown with translated names.
void WitsSettingsDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        showActivityNames();
        // The "IP address" label text is translated, so the label is refilled.
        showTransportWidgets();
        for (int row = 0; row < routes->rowCount(); ++row)
            describeRow(row);
    }
    QDialog::changeEvent(event);
}

void WitsSettingsDlg::showTransportWidgets()
{
    // currentData holds the enum number set in buildTransportGroup.
    const auto transport = WitsTransport(transportCombo->currentData().toInt());
    serialPicker->setVisible(transport == WitsTransport::Serial);
    tcpField->setVisible(transport == WitsTransport::TcpClient);
    udpField->setVisible(transport == WitsTransport::Udp);
    portSpin->setVisible(transport == WitsTransport::TcpServer);
    addressLabel->setVisible(transport == WitsTransport::TcpServer);
    if (transport == WitsTransport::TcpServer)
        addressLabel->setText(tr("IP address: ") + localAddress());
}

WitsSettings WitsSettingsDlg::formSettings() const
{
    // Starts from the connection's current settings so that a stored serial name survives when the
    // picker lists no port; with no connection, from the defaults.
    WitsSettings settings = connection ? connection->settings() : WitsSettings();
    settings.device.transport = WitsTransport(transportCombo->currentData().toInt());
    // With no port listed (adapter unplugged) the stored one is kept.
    if (const QString port = serialPicker->currentPort(); !port.isEmpty())
        settings.device.serialName = port;
    settings.device.serverPort = portSpin->value();
    settings.device.remoteTcp = tcpField->text();
    settings.device.remoteUdp = udpField->text();
    // Identifiers are stored trimmed of surrounding spaces.
    settings.wellId = wellIdField->text().trimmed();
    settings.stkNum = stkNumField->text().trimmed();
    settings.actCod = activityCombo->currentData().toInt();
    settings.surveyDirOnly = dirOnlyButton->isChecked();
    settings.appendEol = appendEolBox->isChecked();
    // The routes are rebuilt from the table in row order, so rows that are not kept drop out of
    // the stored settings.
    settings.routes.clear();
    for (int row = 0; row < routes->rowCount(); ++row) {
        if (const std::optional<WitsRoute> route = rowRoute(row))
            settings.routes.append(*route);
    }
    return settings;
}

// A row without a name or a WITS code is no route: it is not kept.
std::optional<WitsRoute> WitsSettingsDlg::rowRoute(int row) const
{
    const QStandardItem* name = routes->item(row, NameColumn);
    // A missing or non-numeric code reads as 0 and is rejected below.
    const int code = routes->item(row, CodeColumn)->data(Qt::EditRole).toInt();
    if (name->text().isEmpty() || !wits::isSendableCode(code))
        return std::nullopt;
    return WitsRoute{name->text(), code, name->checkState() == Qt::Checked};
}

// A route sends the column of its name: two routes whose names name one column
// are refused as two such columns are, and nothing is handed over.
bool WitsSettingsDlg::refuseRouteTwins()
{
    QList<WitsRoute> kept;
    // Maps each kept route back to its table row, since skipped rows shift the indices: kept route
    // 1 may sit in table row 3.
    QList<int> rows;
    for (int row = 0; row < routes->rowCount(); ++row) {
        if (const std::optional<WitsRoute> route = rowRoute(row)) {
            kept.append(*route);
            rows.append(row);
        }
    }
    const QList<std::pair<qsizetype, qsizetype>> twins = witsRouteTwins(kept);
    if (twins.isEmpty())
        return false;
    // Only the first pair is reported; once it is fixed, pressing again reveals the next pair.
    const auto [first, second] = twins.front();
    warnOfColumnTwins(this, routeView, NameColumn, {rows[first], kept[first].name}, {rows[second], kept[second].name});
    return true;
}

void WitsSettingsDlg::onButton(QAbstractButton* button)
{
    switch (buttons->standardButton(button)) {
    case QDialogButtonBox::Ok:
        // While twins remain, OK leaves the dialog open and stores nothing.
        if (refuseRouteTwins())
            break;
        apply();
        accept();
        break;
    case QDialogButtonBox::Apply:
        if (!refuseRouteTwins())
            apply();
        break;
    case QDialogButtonBox::Cancel:
        reject();
        break;
    case QDialogButtonBox::RestoreDefaults:
        restoreDefaults();
        break;
    default:
        break;
    }
}

// Only the form: nothing is stored before OK or Apply.
void WitsSettingsDlg::restoreDefaults()
{
    if (askQuestion(this, tr("WITS"), tr("Reset settings to default values?"), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        fillForm(WitsSettings());
}

void WitsSettingsDlg::apply()
{
    // Without a connection, Apply and OK store nothing.
    if (connection)
        connection->setSettings(formSettings().toJson());
}

void WitsSettingsDlg::showLog()
{
    // Made once as a child of the dialog; later presses only show it and bring it to the front.
    if (!logDialog) {
        logDialog = new QDialog(this);
        logDialog->setWindowTitle(tr("WITS Log"));
        auto* view = new QTableView(logDialog);
        view->setObjectName(QStringLiteral("log"));
        // Without a connection the log view has no model, and the follow-the-end connections below
        // are skipped.
        view->setModel(connection ? connection->logModel() : nullptr);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        view->horizontalHeader()->setStretchLastSection(true);
        if (view->model()) {
            // Follows new rows only while the operator watches the end.
            connect(view->model(), &QAbstractItemModel::rowsAboutToBeInserted, view, [view] {
                const QScrollBar* bar = view->verticalScrollBar();
                // A property on the view carries the result from this signal to the rowsInserted
                // handler.
                view->setProperty("atBottom", bar->value() == bar->maximum());
            });
            connect(view->model(), &QAbstractItemModel::rowsInserted, view, [view] {
                if (view->property("atBottom").toBool())
                    view->scrollToBottom();
            });
        }
        auto* layout = new QVBoxLayout(logDialog);
        layout->addWidget(view);
        logDialog->resize(520, 360);
    }
    logDialog->show();
    logDialog->raise();
    logDialog->activateWindow();
}

void WitsSettingsDlg::done(int result)
{
    // done is reached on OK, Cancel and closing alike, so the geometry is saved however the dialog
    // ends.
    setSettingValue(kGeometryKey, saveGeometry());
    QDialog::done(result);
}
