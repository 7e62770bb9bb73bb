/*
 * A self-deleting dialog that holds one coefficient model as raw QMix text in m_model. The Load
 * and Store buttons each pop up Tool and File actions whose data carries loadOperation or
 * storeOperation, and the shared slots read it back through sender(). Every model taken in goes
 * through setModel, which parses the text and keeps the text, the suggested file name and the view
 * in step. The text is accepted only when all six coefficient lists are present. Each operation
 * disables the buttons while it runs and afterwards enables them by whether a model is held,
 * unless the window went away meanwhile.
 */
#include "downhole/well/TensorClbModelDlg.h"

#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/OperatorFile.h"
#include "base/Settings.h"
#include "base/TextLines.h"
#include "base/WholeFileWrite.h"
#include "comm/QMixProgressDlg.h"
#include "comm/QMixTextFile.h"
#include "downhole/well/SensorCoefficientModel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Any four-letter device type, device number 20: the directional probe.
const std::string probeId = "____20";

QString fileFilter()
{
    // The ".mdl" entry comes first, so the file dialogs offer it by default.
    return TensorClbModelDlg::tr("Coefficient Files (*.mdl);;All Files (*)");
}

QString describeText(const QMixValueMap& model)
{
    // Escaped because it is placed inside <pre> through setHtml, where a "<" in a value would
    // otherwise be read as markup.
    return sensormodel::describe(model).toHtmlEscaped();
}

} // namespace

TensorClbModelDlg::TensorClbModelDlg(QWidget* parent)
    : QDialog(parent)
    , m_view(new QTextEdit(this))
{
    // The QPointer and gone() checks below exist because closing during a nested dialog deletes
    // the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Sensor Coefficients"));
    setWindowIcon(QIcon(QStringLiteral(":icons/dpclb_model.png")));
    resize(620, 600);

    m_load = addMenuButton(tr("&Load..."), QIcon(QStringLiteral(":icons/mwd_config/load_from_tool.png")),
                           QIcon::fromTheme(QStringLiteral("document-open")));
    m_store = addMenuButton(tr("&Store..."), QIcon(QStringLiteral(":icons/mwd_config/store_to_tool.png")),
                            QIcon::fromTheme(QStringLiteral("document-save-as")));
    // Both menus connect to the same two slots, so the action's data is what tells loading from
    // storing.
    for (QAction* action : m_load->menu()->actions())
        action->setData(loadOperation);
    for (QAction* action : m_store->menu()->actions())
        action->setData(storeOperation);
    m_compare = new QToolButton(this);
    m_compare->setText(tr("&Compare"));
    m_compare->setMinimumSize(100, 22);
    connect(m_compare, &QToolButton::clicked, this, &TensorClbModelDlg::compareWithTool);
    auto* close = new QPushButton(tr("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_load);
    buttons->addWidget(m_store);
    buttons->addWidget(m_compare);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_view, 1);
    m_view->setReadOnly(true);

    // Store is shown only when the "admin" setting is 2 or more; the default 0 hides it, while
    // Compare stays visible.
    m_store->setVisible(settingValue("admin", 0).toInt() >= 2);
    // No model yet, so only Load starts enabled.
    setButtonsEnabled(false);
}

TensorClbModelDlg::~TensorClbModelDlg() = default;

QToolButton* TensorClbModelDlg::addMenuButton(const QString& text, const QIcon& toolIcon, const QIcon& fileIcon)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setMinimumSize(100, 22);
    // A click opens the menu at once, with no default action; the style sheet hides the arrow.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(button);
    connect(menu->addAction(toolIcon, tr("&Tool")), &QAction::triggered, this, &TensorClbModelDlg::onToolAction);
    connect(menu->addAction(fileIcon, tr("&File...")), &QAction::triggered, this, &TensorClbModelDlg::onFileAction);
    button->setMenu(menu);
    return button;
}

void TensorClbModelDlg::setModel(const QByteArray& text, const QString& title)
{
    const QMixValueMap model = parseQMixCommands(std::string_view(text.constData(), size_t(text.size())));
    // A rejected text also drops the model held before, so Store and Compare become unavailable at
    // the next button update.
    if (!sensormodel::isModel(model)) {
        m_view->clear();
        m_fileName.clear();
        m_model.clear();
        return;
    }
    // The text is kept as given, not rebuilt from the parsed map, so it is stored and uploaded
    // byte for byte.
    m_model = text;
    m_fileName = sensormodel::suggestedFileName(model);
    m_view->setHtml(QStringLiteral("<h4>") + title.toHtmlEscaped() + QStringLiteral("</h4><pre>") + describeText(model)
                    + QStringLiteral("</pre>"));
}

void TensorClbModelDlg::describeModel(QTextStream& out, const QMixValueMap& model)
{
    sensormodel::describe(out, model);
}

int TensorClbModelDlg::operationOf(QObject* sender)
{
    const auto* action = qobject_cast<QAction*>(sender);
    // Anything that is not an action gives 0, which matches neither operation, so nothing runs.
    return action ? action->data().toInt() : 0;
}

// busy: all three off; otherwise Load on, Store and Compare with a held model.
void TensorClbModelDlg::setButtonsEnabled(bool busy)
{
    m_load->setEnabled(!busy);
    m_store->setEnabled(!busy && !m_model.isEmpty());
    m_compare->setEnabled(!busy && !m_model.isEmpty());
}

void TensorClbModelDlg::onFileAction()
{
    const int operation = operationOf(sender());
    setButtonsEnabled(true);
    // The file dialog and the messages may wait while this window goes.
    const QPointer<TensorClbModelDlg> alive(this);
    if (operation == loadOperation)
        loadFile();
    else if (operation == storeOperation)
        storeFile();
    if (alive)
        setButtonsEnabled(false);
}

void TensorClbModelDlg::loadFile()
{
    const QString path = askOpenFileName(this, tr("Open File"), QString(), fileFilter());
    if (path.isEmpty())
        return;
    QString error;
    // The read is capped at maxFileBytes; either the reader or the parser fills the error, and the
    // parser types each key through keyKind.
    const std::optional<QByteArray> bytes = OperatorFile::read(path, sensormodel::maxFileBytes, &error);
    const std::optional<QMixValueMap> model =
        bytes ? parseQMixFileText(*bytes, &error, {sensormodel::keyKind, {}}) : std::nullopt;
    if (!model) {
        showCritical(this, windowTitle(), tr("Cannot read file \"%1\": %2").arg(path, error));
        return;
    }
    // What a file that is no model holds is not taken for an empty one: the model shown stays.
    if (!sensormodel::isModel(*model)) {
        showCritical(this, windowTitle(),
                     tr("\"%1\" is no coefficient model: it lacks %2.")
                         .arg(path, sensormodel::missingLists(*model).join(QStringLiteral(", "))));
        return;
    }
    // The model goes to the tool as the file holds it, less the byte order mark an editor may put first.
    setModel(withoutByteOrderMark(QByteArrayView(*bytes)).toByteArray(),
             tr("Configuration loaded from file \"%1\"").arg(path));
}

// A store that fails is said: the operator would otherwise think the model is kept.
void TensorClbModelDlg::storeFile()
{
    // The dialog proposes the name derived from the held model.
    const QString path = askSaveFileName(this, tr("Save File"), m_fileName, fileFilter());
    if (path.isEmpty())
        return;
    QString error;
    // Writes the held text unchanged.
    if (!writeWholeFile(path, m_model, &error))
        showCritical(this, windowTitle(), tr("Cannot write file \"%1\": %2").arg(path, error));
}

// A transfer gone with this window ends the step: nothing of the window is touched after.
void TensorClbModelDlg::onToolAction()
{
    const int operation = operationOf(sender());
    setButtonsEnabled(true);
    if (operation == loadOperation) {
        // The download request names every key, so the probe's reply can be checked for all six
        // lists.
        ModalDialog transfer(QMixProgressDlg::downloadConfig(sensormodel::downloadRequest(), probeId, this).data());
        if (transfer.accepted()) {
            const QMixValueMap received = transfer->receivedConfig();
            if (sensormodel::isModel(received))
                setModel(QByteArray::fromStdString(qmixCommandText(received, ";")), tr("Configuration downloaded from tool"));
            else if (showCritical(this, windowTitle(),
                                  tr("The probe sent no coefficient model: it lacks %1.")
                                      .arg(sensormodel::missingLists(received).join(QStringLiteral(", "))))
                     == QMessageBox::NoButton)
                return;
        }
        if (transfer.gone())
            return;
    } else if (operation == storeOperation) {
        ModalDialog transfer(QMixProgressDlg::uploadConfig(m_model.toStdString(), probeId, this).data());
        // When run reports false, the step ends at once and the buttons are not touched.
        if (!transfer.run())
            return;
    }
    setButtonsEnabled(false);
}

void TensorClbModelDlg::compareWithTool()
{
    setButtonsEnabled(true);
    // Compares the held text against the probe's configuration; a mismatch count of zero means
    // identical.
    ModalDialog transfer(QMixProgressDlg::compareConfig(m_model.toStdString(), probeId, this).data());
    const QString title = transfer->windowTitle();
    if (transfer.accepted()) {
        const QMixValueMap actual = transfer->receivedConfig();
        if (transfer->mismatchCount() == 0) {
            showInformation(this, title, tr("Configurations are identical"));
        } else if (showCritical(this, title, tr("Configurations do NOT match")) != QMessageBox::NoButton) {
            showMismatch(actual);
        }
    }
    if (transfer.gone())
        return;
    setButtonsEnabled(false);
}

void TensorClbModelDlg::showMismatch(const QMixValueMap& actual)
{
    // The expected side is reparsed from the held text, and the actual side is round-tripped
    // through command text and the same parser, so both columns are printed from maps built the
    // same way.
    const QMixValueMap expected = parseQMixCommands(std::string_view(m_model.constData(), size_t(m_model.size())));
    const QMixValueMap received = parseQMixCommands(qmixCommandText(actual, ";"));
    m_view->setHtml(QStringLiteral("<table border=1><tr><td><h1>Expected</h1></td><td><h1>Actual</h1></td></tr><tr>")
                    + QStringLiteral("<td><pre>") + describeText(expected) + QStringLiteral("</pre></td>")
                    + QStringLiteral("<td><pre>") + describeText(received) + QStringLiteral("</pre></td></tr></table>"));
}
