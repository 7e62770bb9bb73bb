/*
 * Builds the rich-text help shown on the MWD configuration editor's sequence fields and the modal
 * table of configuration variables. sequenceSummary parses a sequence with SequenceFormat. A
 * parsed sequence is rendered by timingBody as times scaled by the slot length. A failed parse is
 * rendered by errorBody as the parser's message and position. updateSequenceInfo takes the slot
 * length from the editor's selected mode and puts the summary on the line edit's tool tip, What's
 * This text, button icon and background. showVariablesTable lists the receiver's entries beside
 * the tool's when one is given, skipping equal values. Every time shown goes through
 * formatMinutesSeconds.
 */
#include "decoder/gui/MwdToolConfigHelpers.h"

#include "base/ModalWaits.h"
#include "base/Theme.h"
#include "base/myButtonLineEdit.h"
#include "comm/MwdConfigKeys.h"
#include "decoder/gui/MwdToolConfigDlg.h"
#include "decoder/SequenceFormat.h"
#include "decoder/gui/SequenceTiming.h"
#include "decoder/TelemetryConfiguration.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cctype>
#include <cmath>
#include <string>

namespace {

QString valueText(const QMixValue& value)
{
    // The success flag is not consulted; the formatted text is shown as returned.
    bool ok = false;
    return QString::fromStdString(formatQMixValue(value, ok));
}

// Seconds per slot: half the pulse width of the mode the editor shows.
double slotSeconds(const MwdToolConfigDlg& editor)
{
    // An unreadable mode counts as mode 1, and the width key is built from the mode: mode 3 reads
    // "PW3". A PW3 of 0.8 gives 0.4 s per slot, and an unreadable width gives 0.5 s.
    const int mode = telemetryIntValue(editor.readWidgetValue("ModN"), 1);
    const QMixValue width = editor.readWidgetValue("PW" + std::to_string(mode));
    return qmixValueToDouble(width, 1.0) * 0.5;
}

QString timingBody(const SequenceTiming& timing, double slot)
{
    // The transmission time is the slot count times the slot length: 120 slots at 0.5 s give
    // "01:00".
    QString body = MwdToolConfigHelpers::tr("Transmission time: <b>%1</b> Total pulses: <b>%2</b>")
                       .arg(formatMinutesSeconds(double(timing.slotCount) * slot))
                       .arg(timing.symbols);
    body += QStringLiteral("<pre>");
    for (size_t i = 0; i < timing.lines.size(); ++i) {
        const SequenceTiming::Line& line = timing.lines[i];
        // When the timing is elided, a "....." line is placed before the last line to mark the
        // lines left out.
        if (timing.elided && i + 1 == timing.lines.size())
            body += QStringLiteral(".....\n");
        // A negative field width left-aligns, so the start time and item text form padded columns.
        // The item text is HTML-escaped because the body is rich text. The resolution is
        // right-aligned in 14 characters with up to 6 significant digits.
        body += QStringLiteral("%1%2±%3\n")
                    .arg(formatMinutesSeconds(double(line.start) * slot), -7)
                    .arg(QString::fromStdString(line.item.text()).toHtmlEscaped(), -14)
                    .arg(line.item.resolution(), 14, 'g', 6);
    }
    body += QStringLiteral("</pre>");
    // Without averages the body ends after the line listing, with no average section.
    if (timing.averages.empty())
        return body;
    body += MwdToolConfigHelpers::tr("Average Update Time") + QStringLiteral("<pre>");
    for (const SequenceTiming::Average& average : timing.averages)
        body += QStringLiteral("%1%2\n")
                    .arg(QString::fromStdString(average.name).toHtmlEscaped(), -10)
                    .arg(formatMinutesSeconds(double(average.interval) * slot), 7);
    return body + QStringLiteral("</pre>");
}

QString errorBody(const SequenceFormat& format)
{
    // The error position is escaped and kept in a pre block, so its spacing stays as the parser
    // gave it.
    const QString error = QStringLiteral("%1:<pre>%2</pre>")
                              .arg(QString::fromStdString(SequenceFormat::errorMessage(format.error())),
                                   QString::fromStdString(format.errorPosition()).toHtmlEscaped());
    return coloredText(isDarkTheme(), error);
}

} // namespace

QString formatMinutesSeconds(double seconds)
{
    // Far beyond any transmission: keeps the conversion defined.
    constexpr double longest = 1e15;
    // NaN and negative times show as 00:00, and the result is rounded to whole seconds: 83.5
    // becomes 84, giving "01:24". The upper clamp keeps the cast to long long defined. Minutes
    // have no upper width, so 6000 s gives "100:00".
    const double rounded = std::isnan(seconds) ? 0.0 : std::clamp(std::round(seconds), 0.0, longest);
    const auto whole = static_cast<long long>(rounded);
    return QStringLiteral("%1:%2").arg(whole / 60, 2, 10, QLatin1Char('0')).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// A family's description ends in the key's digit, which is no part of the text translated.
QString MwdToolConfigHelpers::parameterDescription(std::string_view key)
{
    std::string description(mwdParameterDescription(key));
    std::string digit;
    // A description ending in "#3" is translated as the text ending in "#", and "3" is appended
    // afterwards, so one translation serves the whole family.
    if (!description.empty() && std::isdigit(static_cast<unsigned char>(description.back())) && description.size() > 1
        && description[description.size() - 2] == '#') {
        digit = description.substr(description.size() - 1);
        description.pop_back();
    }
    if (description.empty())
        return {};
    return QCoreApplication::translate("MwdConfigKeys", description.c_str()) + QString::fromStdString(digit);
}

QString MwdToolConfigHelpers::sequenceSummary(const QString& key, const QByteArray& text, double slot, bool* valid)
{
    SequenceFormat format;
    // The bytes are passed with their size, so the parse does not depend on a terminating null.
    const bool parsed = format.parse(std::string_view(text.constData(), size_t(text.size())));
    if (valid)
        *valid = parsed;
    const QString body = parsed ? timingBody(sequenceTiming(format), slot) : errorBody(format);
    // Only keys starting with "SSq" get the survey title; any other key is taken as a tool face or
    // logging sequence.
    const QString title = key.startsWith(QLatin1String("SSq")) ? tr("Survey Sequence") : tr("Tool Face / Logging Sequence");
    // white-space:pre keeps the blank line and the line breaks of the body inside the paragraph.
    return QStringLiteral("<p style='white-space:pre'><u>%1: <b>%2</b></u>\n\n%3</p>").arg(title, key, body);
}

void MwdToolConfigHelpers::updateSequenceInfo(MwdToolConfigDlg* editor, myButtonLineEdit* edit)
{
    bool valid = false;
    // The line edit's object name serves as the configuration key, and the slot length is read
    // from the editor's current mode each time this runs.
    const QString summary = sequenceSummary(edit->objectName(), edit->text().toUtf8(), slotSeconds(*editor), &valid);
    const bool dark = isDarkTheme().dark;
    // The background goes beside the line edit's own padding, so typed text stays clear of its button.
    edit->setBackground(valid ? QColor() : QColor(dark ? 0x421A1A : 0xFFE0E0));
    edit->button()->setIcon(valid ? editor->infoIcon() : editor->warningIcon());
    edit->setToolTip(summary);
    edit->setWhatsThis(summary);
}

void MwdToolConfigHelpers::showVariablesTable(QWidget* parent, const QMixValueMap& configuration,
                                              const QMixValueMap* tool)
{
    auto* dialog = new QDialog(parent);
    dialog->setMinimumSize(400, 400);
    dialog->setWindowTitle(tr("MWD Variables"));
    auto* model = new QStandardItemModel(dialog);
    QStringList headers{tr("Name"), tr("Receiver")};
    if (tool)
        headers << tr("Tool");
    model->setHorizontalHeaderLabels(headers);

    // Rows follow the receiver's configuration, so keys present only in the tool's are not listed.
    for (const auto& [key, param] : configuration) {
        const QMixValue* toolValue = nullptr;
        if (tool)
            if (const auto entry = tool->find(key); entry != tool->end())
                toolValue = &entry->second.value;
        // Equal values are skipped only when a tool configuration is given; without one every
        // entry gets a row.
        if (toolValue && qmixValueEquals(*toolValue, param.value))
            continue;
        auto* name = new QStandardItem(QString::fromStdString(key));
        const QString description = parameterDescription(key);
        // A key with no known description is flagged with a dark red name cell instead of a tool
        // tip.
        if (description.isEmpty())
            name->setBackground(QColor(Qt::darkRed));
        else
            name->setToolTip(description);
        QList<QStandardItem*> row{name, new QStandardItem(valueText(param.value))};
        if (tool) {
            // The tool cell stays empty when the tool lacks the key.
            auto* toolCell = new QStandardItem(toolValue ? valueText(*toolValue) : QString());
            toolCell->setForeground(QColor(Qt::darkRed));
            row << toolCell;
        }
        model->appendRow(row);
    }

    auto* view = new QTableView(dialog);
    view->setModel(model);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->hide();
    view->resizeRowsToContents();
    view->resizeColumnToContents(0);
    // Ok and Cancel both just close the dialog; its result is not used.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(view, 1);
    layout->addWidget(buttons);
    dialog->adjustSize();
    modalRun(dialog);
}
