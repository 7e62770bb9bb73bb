#include "testutil/TableRowActions.h"

#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QTableView>
#include <QToolButton>

namespace testutil {

namespace {

struct ActionSpec {
    const char* objectName;
    const char* buttonName;
    const char* icon;
    QKeySequence shortcut;
};

const ActionSpec specs[] = {
    {"actionInsert", "btnIns", ":/icons/tbl-record-add.png", QKeySequence(Qt::Key_Insert)},
    {"actionDelete", "btnDel", ":/icons/tbl-record-del.png", QKeySequence(Qt::Key_Delete)},
    {"actionMoveUp", "btnUp", ":/icons/arrow-090.png", QKeySequence(Qt::ALT | Qt::Key_Up)},
    {"actionMoveDown", "btnDown", ":/icons/arrow-270.png", QKeySequence(Qt::ALT | Qt::Key_Down)},
};

QAction* makeAction(QTableView* view, const ActionSpec& spec, const QString& text)
{
    auto* action = new QAction(QIcon(QLatin1StringView(spec.icon)), text, view);
    action->setObjectName(QLatin1StringView(spec.objectName));
    action->setShortcut(spec.shortcut);
    // Insert and Delete belong to the editors beside the list while they have the focus.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(action);
    return action;
}

} // namespace

TableRowActions::TableRowActions(QTableView* view)
    : insert(makeAction(view, specs[0], tr("&Insert")))
    , remove(makeAction(view, specs[1], tr("&Delete")))
    , up(makeAction(view, specs[2], tr("Move &Up")))
    , down(makeAction(view, specs[3], tr("Move &Down")))
{
}

void TableRowActions::createButtons(QBoxLayout* layout, QWidget* parent) const
{
    const QList<QAction*> all = actions();
    for (qsizetype i = 0; i < all.size(); ++i) {
        auto* button = new QToolButton(parent);
        button->setDefaultAction(all[i]);
        button->setObjectName(QLatin1StringView(specs[i].buttonName));
        layout->addWidget(button);
    }
}

} // namespace testutil
