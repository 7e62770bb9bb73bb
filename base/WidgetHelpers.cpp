#include "base/WidgetHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QWidget>

#include <algorithm>

QFrame* createHorizontalLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void nameWidgets(std::initializer_list<std::pair<QWidget*, const char*>> widgets)
{
    for (const auto& [widget, name] : widgets)
        widget->setObjectName(QLatin1String(name));
}

void reserveTextWidth(QLineEdit* field, const QString& widest)
{
    // The least hint is one widest character inside the field's frame and margins.
    const QFontMetrics metrics = field->fontMetrics();
    const int chrome = field->minimumSizeHint().width() - metrics.maxWidth();
    field->setMinimumWidth(chrome + metrics.horizontalAdvance(widest));
}

void reserveTitleWidth(QWidget* window)
{
    // The window's icon, minimise, maximise and close, each about as wide as the bar is
    // high, and the room around them and the title: openbox leaves the title some
    // 110 px less than the window's width, four such items only 80.
    constexpr int BarItems = 6;
    QFont bold = window->font();
    bold.setBold(true);
    const int item = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const int wanted = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + BarItems * item;
    window->setMinimumWidth(std::max(window->minimumWidth(), wanted));
}

void reserveHeaderWidth(QTableView* view)
{
    QHeaderView* header = view->horizontalHeader();
    int fixedWidth = 0;
    int stretched = 0;
    int widestStretched = 0;
    int lastVisible = -1;
    for (int section = 0; section < header->count(); ++section) {
        if (!header->isSectionHidden(section))
            lastVisible = std::max(lastVisible, header->visualIndex(section));
    }
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const int title = header->sectionSizeHint(section);
        const bool stretchedLast = header->stretchLastSection() && header->visualIndex(section) == lastVisible;
        switch (header->sectionResizeMode(section)) {
        case QHeaderView::Stretch:
            // Stretched columns share what is left equally.
            ++stretched;
            widestStretched = std::max(widestStretched, title);
            break;
        case QHeaderView::ResizeToContents:
            // QTableView keeps the hint of its cells protected; every item view tells it.
            fixedWidth += std::max(title, static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(section));
            break;
        case QHeaderView::Interactive:
        case QHeaderView::Fixed:
            if (stretchedLast) {
                fixedWidth += title;
                break;
            }
            if (header->sectionSize(section) < title)
                header->resizeSection(section, title);
            fixedWidth += header->sectionSize(section);
            break;
        }
    }
    // The frame, the row titles when shown and room for a vertical scroll bar.
    int chrome = 2 * view->frameWidth();
    if (!view->verticalHeader()->isHidden())
        chrome += view->verticalHeader()->sizeHint().width();
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        chrome += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    const int wanted = chrome + fixedWidth + stretched * widestStretched;
    view->setMinimumWidth(std::max(view->minimumWidth(), wanted));
}

namespace {

// QInputDialog lays itself out as it shows, holding itself at the least size
// of its fields whatever width it was given before: the title's width is
// given once that layout stands.
class TitledInputDialog : public QInputDialog {
public:
    using QInputDialog::QInputDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        if (QLayout* own = layout())
            own->setSizeConstraint(QLayout::SetDefaultConstraint);
        setMaximumWidth(QWIDGETSIZE_MAX);
        reserveTitleWidth(this);
        QInputDialog::showEvent(event);
    }
};

} // namespace

QString askText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok)
{
    TitledInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}

void remeasureItems(QComboBox* combo)
{
    // Of the changes QComboBox hears of, only a change of style drops both
    // the size hint and the least size it keeps.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(combo, &styleChange);
}
