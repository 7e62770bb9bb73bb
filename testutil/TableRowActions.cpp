/*
 * Creates the four row actions on a table view from the `looks` table and places matching tool
 * buttons in a layout. The entries of `looks` are in the same order as actions() returns the
 * actions: insert, delete, up, down. createButtons relies on that order to name each button. The
 * actions are children of the view, and the buttons are children of the given parent.
 */
#include "testutil/TableRowActions.h"

#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QTableView>
#include <QToolButton>

namespace testutil {

namespace {

struct RowActionLook {
    const char* objectName;
    const char* buttonName;
    const char* icon;
    QKeySequence shortcut;
};

// Indexed by position in the constructor and in createButtons, so the order must stay that of
// actions().
const RowActionLook looks[] = {
    {"actionInsert", "btnIns", ":/icons/tbl-record-add.png", QKeySequence(Qt::Key_Insert)},
    {"actionDelete", "btnDel", ":/icons/tbl-record-del.png", QKeySequence(Qt::Key_Delete)},
    {"actionMoveUp", "btnUp", ":/icons/arrow-090.png", QKeySequence(Qt::ALT | Qt::Key_Up)},
    {"actionMoveDown", "btnDown", ":/icons/arrow-270.png", QKeySequence(Qt::ALT | Qt::Key_Down)},
};

QAction* makeAction(QTableView* view, const RowActionLook& look, const QString& text)
{
    // The view becomes the action's parent and owns it.
    auto* action = new QAction(QIcon(QLatin1StringView(look.icon)), text, view);
    action->setObjectName(QLatin1StringView(look.objectName));
    action->setShortcut(look.shortcut);
    // Insert and Delete belong to the editors beside the list while they have the focus.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(action);
    return action;
}

} // namespace

TableRowActions::TableRowActions(QTableView* view)
    : insert(makeAction(view, looks[0], tr("&Insert")))
    , remove(makeAction(view, looks[1], tr("&Delete")))
    , up(makeAction(view, looks[2], tr("Move &Up")))
    , down(makeAction(view, looks[3], tr("Move &Down")))
{
}

void TableRowActions::createButtons(QBoxLayout* layout, QWidget* parent) const
{
    const QList<QAction*> all = actions();
    // Button i takes its name from looks[i], which works because actions() and `looks` both hold
    // four entries in the same order.
    for (qsizetype i = 0; i < all.size(); ++i) {
        auto* button = new QToolButton(parent);
        button->setDefaultAction(all[i]);
        button->setObjectName(QLatin1StringView(looks[i].buttonName));
        layout->addWidget(button);
    }
}

} // namespace testutil
