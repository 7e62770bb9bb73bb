/*
 * Edits the Korvet bias and offset per channel in a three-column table whose rows follow
 * korvetChannels(), so the row index equals the channel id. The constructor, loading from a file
 * and resetting all build the table through fill. parameters() reads the cells back over a copy of
 * the calibration the editor was made from. While a cell's text is untouched it gives back the
 * full stored number. Saving calls parameters() first and writes only the biases to a ".cal" file.
 */
#include "downhole/ResKorvetBhcWidget.h"

#include "base/AsciiText.h"
#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/WidgetHelpers.h"
#include "downhole/ResKorvetTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The editors of the borehole corrections keep the translation context of
// their class name without the namespace.
struct KorvetBhcTexts {
    Q_DECLARE_TR_FUNCTIONS(ResKorvetBhcWidget)
};

} // namespace

namespace tool {

namespace {

// Column indices as fill appends each row; the name cell comes first and is never read back.
enum Column { ParameterColumn, BiasColumn, OffsetColumn };
// Digits shown per column; cellValue must be given the same count as numberItem, or every
// untouched cell would read as edited.
constexpr int BiasDecimals = 6;
constexpr int OffsetDecimals = 2;
// The number a cell was filled with, so that an untouched cell gives it back unrounded.
constexpr int StoredRole = Qt::UserRole + 1;

// Besides its rounded text the cell keeps the full value under StoredRole: 0.1234567 with 6
// decimals shows "0.123457" but still stores 0.1234567.
QStandardItem* numberItem(double value, int decimals)
{
    auto* item = new QStandardItem(QString::number(value, 'f', decimals));
    item->setData(value, StoredRole);
    return item;
}

// The cell's number: the stored one while its text is untouched, else the text
// when it reads as a number, else the fallback.
double cellValue(const QStandardItem* item, int decimals, double fallback)
{
    if (!item)
        return fallback;
    const QVariant stored = item->data(StoredRole);
    // Rebuilding the text from the stored number tells whether the cell was edited: for the cell
    // above "0.123457" matches and 0.1234567 comes back, while a typed "0.5" does not match and is
    // parsed instead.
    if (stored.isValid() && item->text() == QString::number(stored.toDouble(), 'f', decimals))
        return stored.toDouble();
    // Surrounding spaces are dropped before parsing; text that does not parse, such as "abc",
    // yields the fallback.
    const QByteArray text = item->text().trimmed().toLatin1();
    return doubleText(std::string_view(text.constData(), size_t(text.size()))).value_or(fallback);
}

const QString kFileFilter = QStringLiteral("Calibration Files (*.cal);;All Files (*)");

} // namespace

ResKorvetBhcWidget::ResKorvetBhcWidget(const QJsonValue& parameters, QWidget* parent)
    : AbstractBhcWidget(parent)
    , m_stored(KorvetCalibration::fromJson(parameters))
    , m_view(new QTableView(this))
{
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->verticalHeader()->hide();

    auto* load = new QPushButton(KorvetBhcTexts::tr("&Load from file..."), this);
    auto* save = new QPushButton(KorvetBhcTexts::tr("&Save to file..."), this);
    auto* reset = new QPushButton(KorvetBhcTexts::tr("&Reset to defaults"), this);
    load->setObjectName(QStringLiteral("loadFromFile"));
    save->setObjectName(QStringLiteral("saveToFile"));
    reset->setObjectName(QStringLiteral("resetToDefaults"));
    connect(load, &QPushButton::clicked, this, &ResKorvetBhcWidget::loadFromFile);
    connect(save, &QPushButton::clicked, this, &ResKorvetBhcWidget::saveToFile);
    connect(reset, &QPushButton::clicked, this, &ResKorvetBhcWidget::resetToDefaults);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(load);
    buttons->addWidget(save);
    buttons->addWidget(reset);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_view);
    layout->addLayout(buttons);

    fill(m_stored);
    reserveHeaderWidth(m_view);
}

void ResKorvetBhcWidget::fill(const KorvetCalibration& calibration)
{
    auto* model = new QStandardItemModel(0, 3, this);
    model->setHorizontalHeaderLabels(
        {KorvetBhcTexts::tr("Parameter"), KorvetBhcTexts::tr("Bias"), KorvetBhcTexts::tr("Offset")});
    for (const KorvetChannel& channel : korvetChannels()) {
        auto* name = new QStandardItem(QString::fromLatin1(channel.pair.input.data(), qsizetype(channel.pair.input.size())));
        name->setEditable(false);
        const auto id = size_t(channel.pair.id);
        model->appendRow({name, numberItem(calibration.bias[id], BiasDecimals),
                          numberItem(calibration.offset[id], OffsetDecimals)});
    }
    // The view switches to the new model before the old one is scheduled for deletion, so it never
    // holds a model that is going away; m_model is null on the first call from the constructor.
    m_view->setModel(model);
    if (m_model)
        m_model->deleteLater();
    m_model = model;
}

QJsonValue ResKorvetBhcWidget::parameters() const
{
    // Starting from m_stored, an unreadable cell falls back to the value the editor was made from,
    // not to what fill last showed.
    KorvetCalibration calibration = m_stored;
    for (const KorvetChannel& channel : korvetChannels()) {
        const auto id = size_t(channel.pair.id);
        // The row equals the id because fill appends one row per channel in korvetChannels()
        // order, whose ids run from 0 upwards.
        const int row = channel.pair.id;
        calibration.bias[id] = cellValue(m_model->item(row, BiasColumn), BiasDecimals, calibration.bias[id]);
        calibration.offset[id] = cellValue(m_model->item(row, OffsetColumn), OffsetDecimals, calibration.offset[id]);
    }
    return calibration.toJson();
}

void ResKorvetBhcWidget::loadFromFile()
{
    const QString path = askOpenFileName(this, KorvetBhcTexts::tr("Open File"), QString(), kFileFilter);
    if (path.isEmpty())
        return;
    const CalFileBiases file = readKorvetCalFile(path);
    if (file.error != CalFileError::None) {
        const QString name = QDir::toNativeSeparators(path);
        QString text;
        switch (file.error) {
        case CalFileError::NoCalibration:
            text = KorvetBhcTexts::tr("The file \"%1\" holds no calibration (no group \"zero\").").arg(name);
            break;
        default:
            text = KorvetBhcTexts::tr("The calibration file \"%1\" cannot be read: %2").arg(name, file.reason);
        }
        showWarning(this, KorvetBhcTexts::tr("Resistivity calibration"), text);
        return;
    }
    // Only the biases come from the file; the offsets shown afterwards are those of a
    // default-constructed calibration, not the ones the table held.
    KorvetCalibration calibration;
    calibration.bias = file.bias;
    fill(calibration);
}

void ResKorvetBhcWidget::saveToFile()
{
    // The cells are read before the dialog opens; only their biases reach the file, so edited
    // offsets are not written.
    const KorvetCalibration calibration = KorvetCalibration::fromJson(parameters());
    const QString path = askSaveFileName(this, KorvetBhcTexts::tr("Save File"), QString(), kFileFilter);
    if (path.isEmpty())
        return;
    if (!writeKorvetCalFile(path, calibration.bias))
        showWarning(
            this, KorvetBhcTexts::tr("Resistivity calibration"),
            KorvetBhcTexts::tr("Cannot write the calibration file \"%1\".").arg(QDir::toNativeSeparators(path)));
}

void ResKorvetBhcWidget::resetToDefaults()
{
    const auto answer = askQuestion(this, KorvetBhcTexts::tr("Resistivity calibration"),
                                     KorvetBhcTexts::tr("Reset calibration coefficients to default values?"),
                                     QMessageBox::Yes | QMessageBox::No);
    // Both columns take default-constructed values; m_stored is left as it was, so later
    // unreadable cells still fall back to the values the editor was made from.
    if (answer == QMessageBox::Yes)
        fill(KorvetCalibration());
}

} // namespace tool
