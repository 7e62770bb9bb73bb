/*
 * Lets the operator edit each track's pen, dot size, name label and visibility on a copy of the
 * settings, and hands the whole result back as JSON through settingsChanged. The table lists the
 * tracks by name, with a colour swatch and a check box for each. The current row chooses which
 * track the pen, marker and label editors change, and its id is kept as a property on the pen box.
 * Each edit goes into the copy and enables Apply; Apply or OK emits the copy and disables Apply
 * again, and Cancel closes without emitting.
 */
#include "wellpath/gui/wpPlotSettingsDlg.h"

#include "base/myPenEditBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QJsonValue>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Dynamic property on the pen box that holds the id of the track the editors currently change.
constexpr const char* TrackIdProperty = "trackId";

// A solid 16 by 16 swatch of a track's pen colour, shown on its table row.
QIcon colourIcon(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

wpPlotSettingsDlg::wpPlotSettingsDlg(QWidget* parent, const QJsonValue& settings)
    : QDialog(parent)
    , m_settings(wpPlotSettings::fromJson(settings))
    , m_tracksView(new QTableView(this))
    , m_model(new QStandardItemModel(0, 1, this))
    , m_penBox(new myPenEditBox(this))
    , m_markerBox(new QDoubleSpinBox(this))
    , m_nameBox(new QCheckBox(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply,
                                     Qt::Horizontal, this))
{
    setWindowTitle(tr("Settings"));
    m_markerBox->setMinimumWidth(50);

    auto* editors = new QWidget(this);
    auto* form = new QFormLayout;
    form->addRow(tr("&Data marker size"), m_markerBox);
    form->addRow(tr("&Show name label"), m_nameBox);
    auto* editorsLayout = new QVBoxLayout(editors);
    editorsLayout->addWidget(m_penBox);
    editorsLayout->addLayout(form);
    editorsLayout->addStretch();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_tracksView);
    splitter->addWidget(editors);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    layout->addWidget(m_buttons);

    // Rows follow the order of the tracks in the settings. Each row keeps its track id under
    // TrackIdRole, which every handler uses to find its entry; check state and icon are set by
    // refreshItems below.
    for (const wpPlotSettings::Track& track : m_settings.tracks) {
        auto* item = new QStandardItem(track.name);
        item->setData(track.id, TrackIdRole);
        item->setCheckable(true);
        item->setEditable(false);
        m_model->appendRow(item);
    }
    m_tracksView->setModel(m_model);
    m_tracksView->horizontalHeader()->hide();
    m_tracksView->verticalHeader()->hide();
    m_tracksView->resizeRowsToContents();
    m_tracksView->horizontalHeader()->setStretchLastSection(true);
    const int rowHeight = m_tracksView->verticalHeader()->defaultSectionSize();
    // The swatch is drawn 75 pixels wide and 8 pixels shorter than a row, for example 22 pixels
    // high for a 30-pixel row.
    m_tracksView->setIconSize(QSize(75, rowHeight - 8));
    // Called before itemChanged is connected, so the initial check states reach no handler.
    refreshItems();

    connect(m_tracksView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &wpPlotSettingsDlg::onCurrentRowChanged);
    connect(m_penBox, &myPenEditBox::penChanged, this, &wpPlotSettingsDlg::onPenChanged);
    connect(m_markerBox, &QDoubleSpinBox::valueChanged, this, &wpPlotSettingsDlg::onMarkerChanged);
    connect(m_nameBox, &QCheckBox::toggled, this, &wpPlotSettingsDlg::onNameLabelChanged);
    // The check state changes by mouse or keyboard alike.
    connect(m_model, &QStandardItemModel::itemChanged, this, &wpPlotSettingsDlg::onItemChanged);
    connect(m_buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
        // Cancel drops only the edits not yet applied, since those already sent with Apply stay
        // sent. OK sends before closing so the last edits are not lost.
        switch (m_buttons->standardButton(button)) {
        case QDialogButtonBox::Cancel:
            reject();
            break;
        case QDialogButtonBox::Apply:
            send();
            break;
        case QDialogButtonBox::Ok:
            send();
            accept();
            break;
        default:
            break;
        }
    });

    // Made current after the connections so that onCurrentRowChanged loads the first track into
    // the editors. With no rows the index is invalid and nothing is loaded.
    m_tracksView->setCurrentIndex(m_model->index(0, 0));
    // Disabled last, after the editors were filled, so Apply stays off until the operator changes
    // something.
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
}

wpPlotSettingsDlg::~wpPlotSettingsDlg() = default;

// Looks the track up again on each call rather than holding a reference, because track() may
// append and move the entries.
wpPlotSettings::Track& wpPlotSettingsDlg::currentTrack()
{
    // Without any track the editors change an entry of id 0, which the view drops.
    return m_settings.track(m_penBox->property(TrackIdProperty).toInt());
}

void wpPlotSettingsDlg::onCurrentRowChanged(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const int id = index.data(TrackIdRole).toInt();
    const wpPlotSettings::Track& track = m_settings.track(id);
    m_penBox->setPen(track.pen.color, track.pen.width, track.pen.penStyle());
    m_penBox->setProperty(TrackIdProperty, id);
    // The blockers keep the values loaded for the new row from being written back through
    // onMarkerChanged and onNameLabelChanged, and from enabling Apply. They last until the
    // function ends.
    const QSignalBlocker blockMarker(m_markerBox);
    m_markerBox->setValue(track.marker);
    const QSignalBlocker blockName(m_nameBox);
    m_nameBox->setChecked(track.labels);
}

void wpPlotSettingsDlg::onPenChanged()
{
    PlotPen& pen = currentTrack().pen;
    pen.color = m_penBox->color();
    pen.width = m_penBox->width();
    pen.style = m_penBox->style();
    markChanged();
    // Refreshed so the row's swatch shows the new colour.
    refreshItems();
}

void wpPlotSettingsDlg::onMarkerChanged(double marker)
{
    currentTrack().marker = marker;
    markChanged();
    refreshItems();
}

void wpPlotSettingsDlg::onNameLabelChanged(bool shown)
{
    // No refresh here, because the table shows nothing of the name label.
    currentTrack().labels = shown;
    markChanged();
}

void wpPlotSettingsDlg::onItemChanged(QStandardItem* item)
{
    wpPlotSettings::Track& track = m_settings.track(item->data(TrackIdRole).toInt());
    const bool checked = item->checkState() == Qt::Checked;
    // Any itemChanged that refreshItems causes finds the state already matching the flag and
    // returns here, so refreshing alone never enables Apply.
    if (checked == track.visible)
        return;
    track.visible = checked;
    markChanged();
}

void wpPlotSettingsDlg::refreshItems()
{
    // Setting the check state from the flag announces no change (see onItemChanged).
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem* item = m_model->item(row);
        const wpPlotSettings::Track& track = m_settings.track(item->data(TrackIdRole).toInt());
        item->setIcon(colourIcon(track.pen.color));
        item->setCheckState(track.visible ? Qt::Checked : Qt::Unchecked);
    }
}

void wpPlotSettingsDlg::markChanged()
{
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(true);
}

void wpPlotSettingsDlg::send()
{
    emit settingsChanged(m_settings.toJson());
    // Apply stays off until the next edit marks a change.
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
}
