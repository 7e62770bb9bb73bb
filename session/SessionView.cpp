/*
 * Shows the session log as a table whose rows SessionViewItemModel keeps: a text line spans all
 * three columns, and a decoded value fills the name, value and quality columns. Each add method
 * checks whether the scroll bar sat at its maximum before the model changes, and followIfAt then
 * queues one scroll to the bottom. A reader who scrolled up is left in place. The context menu's
 * save writes logLines(), which tells text rows from decoded ones by their column span.
 */
#include "session/SessionView.h"

#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/WholeFileWrite.h"
#include "downhole/AbstractTool.h"
#include "session/SessionViewItemModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextStream>
#include <QTime>

namespace {

constexpr const char* kStyleSheet =
    "QTableView { alternate-background-color: blue; background: #252627 }\n"
    "QTableView::item:selected { background-color: green }\n"
    "QTableView::item { border: 0px; padding: 0px; spacing: 0px; }";

} // namespace

SessionView::SessionView(QWidget* parent)
    : QTableView(parent)
    , m_model(new SessionViewItemModel(this))
{
    setStyleSheet(QLatin1String(kStyleSheet));
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setModel(m_model);
    // Rows are only ever appended, which moves no span; the table's own span
    // update would walk every span on each new row.
    disconnect(m_model, SIGNAL(rowsInserted(QModelIndex,int,int)), this,
               SLOT(_q_updateSpanInsertedRows(QModelIndex,int,int)));
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Text lines in the widget's own family, at the size of the decoded rows' font.
    QFont own = font();
    own.setPointSizeF(m_model->decodedFont().pointSizeF());
    setFont(own);
    verticalHeader()->hide();
    // Every row starts at the header's minimum height, and Fixed stops the operator from resizing
    // rows; addMessage still sets taller heights for text of several lines.
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize());
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

SessionView::~SessionView() = default;

void SessionView::addError(const QString& text)
{
    addMessage(text, Qt::red, true);
}

void SessionView::addInfo(const QString& text)
{
    addMessage(text, Qt::lightGray, true);
}

void SessionView::addText(const QString& text)
{
    addMessage(text, Qt::white, false);
}

void SessionView::addErrorText(const QString& text)
{
    addMessage(text, Qt::red, false);
}

void SessionView::addMessage(const QString& text, const QColor& color, bool withTime)
{
    if (text.isEmpty())
        return;
    const bool wasAtBottom = atBottom();
    const QString line = withTime ? QTime::currentTime().toString(QStringLiteral("hh:mm:ss ")) + text : text;
    m_model->appendText(line, color);
    const int row = m_model->rowCount() - 1;
    // The full span is what marks the row as text for logLines().
    setSpan(row, 0, 1, m_model->columnCount());
    // A text of several lines is shown whole: the row takes their height.
    if (const qsizetype lines = text.count(u'\n') + 1; lines > 1)
        setRowHeight(row, int(lines) * verticalHeader()->defaultSectionSize());
    followIfAt(wasAtBottom);
}

void SessionView::addDecodedValues(const std::vector<VarValue>& values, unsigned quality, bool complete)
{
    if (values.empty())
        return;
    const bool wasAtBottom = atBottom();
    // The model may rewrite the rows of a batch still being collected instead of appending them,
    // so the bottom test is taken before either change.
    m_model->setDecodedValues(values, quality, complete);
    followIfAt(wasAtBottom);
}

bool SessionView::atBottom() const
{
    const QScrollBar* bar = verticalScrollBar();
    return bar->value() == bar->maximum();
}

// One scroll for a burst of rows: scrolling lays the view out again first.
void SessionView::followIfAt(bool wasAtBottom)
{
    // Nothing is queued when the view was scrolled up, or when a scroll is already queued for an
    // earlier row of the same burst.
    if (!wasAtBottom || m_followPending)
        return;
    m_followPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before scrolling, so rows added after this call queue a fresh
            // scroll.
            m_followPending = false;
            scrollToBottom();
        },
        Qt::QueuedConnection);
}

void SessionView::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    connect(menu->addAction(tr("&Save to file...")), &QAction::triggered, this, &SessionView::saveToFile);
    execMenu(menu, event->globalPos());
}

void SessionView::saveToFile()
{
    const QString fileName = askSaveFileName(this, tr("Save File"), QString(),
                                             tr("Text Files (*.txt);;All Files (*)"));
    if (fileName.isEmpty())
        return;
    QString error;
    if (!writeTo(fileName, &error))
        showCritical(this, tr("Save File"), tr("Cannot save file \"%1\": %2").arg(fileName, error));
}

bool SessionView::writeTo(const QString& fileName, QString* error) const
{
    // Written whole or not at all: an earlier file stays as it was on failure.
    QString text;
    for (const QString& line : logLines())
        text += line + u'\n';
    return writeWholeFile(fileName, text.toUtf8(), error, QIODevice::Text);
}

QStringList SessionView::logLines() const
{
    QStringList lines;
    const int columns = m_model->columnCount();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // The first cell of a text row carries its whole text.
        if (columnSpan(row, 0) == columns) {
            lines << m_model->index(row, 0).data().toString();
            continue;
        }
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << m_model->index(row, column).data().toString();
        // A decoded row gives a line like "GR\t45.2\t85%", and the name keeps the leading space
        // the model puts on every value but a batch's first.
        lines << cells.join(u'\t');
    }
    return lines;
}
