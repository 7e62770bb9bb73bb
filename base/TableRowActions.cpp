/*
 * Makes the four row actions as children of one object and gives each an icon, object name and
 * shortcut. The actions can be turned into tool buttons or enabled together.
 */
#include "base/TableRowActions.h"

#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QToolButton>

namespace {

QAction* makeAction(QObject* parent, const QString& text, const QIcon& icon, const char* objectName,
                    const QKeySequence& shortcut)
{
    auto* action = new QAction(icon, text, parent);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(shortcut);
    return action;
}

} // namespace

// Each action is parented to this object, so they are destroyed with it. The shortcuts are Insert,
// Delete, Alt+Up and Alt+Down.
TableRowActions::TableRowActions(QObject* parent)
    : QObject(parent)
    , insert(makeAction(this, tr("&Insert"), QIcon(QStringLiteral(":/icons/tbl-record-add.png")),
                        "actionInsert", QKeySequence(Qt::Key_Insert)))
    , remove(makeAction(this, tr("&Delete"), QIcon(QStringLiteral(":/icons/tbl-record-del.png")),
                        "actionRemove", QKeySequence(Qt::Key_Delete)))
    , up(makeAction(this, tr("Move &Up"), QIcon::fromTheme(QStringLiteral("go-up")), "actionMoveUp",
                    QKeySequence(Qt::ALT | Qt::Key_Up)))
    , down(makeAction(this, tr("Move &Down"), QIcon::fromTheme(QStringLiteral("go-down")), "actionMoveDown",
                      QKeySequence(Qt::ALT | Qt::Key_Down)))
{
}

TableRowActions::~TableRowActions() = default;

QList<QAction*> TableRowActions::actions() const
{
    return {insert, remove, up, down};
}

void TableRowActions::createButtons(QBoxLayout* layout, QWidget* parent) const
{
    // The names are matched by position to actions(), index for index, so both lists must keep the
    // same order and length.
    static constexpr const char* buttonNames[] = {"btnIns", "btnDel", "btnUp", "btnDown"};
    const QList<QAction*> all = actions();
    for (qsizetype i = 0; i < all.size(); ++i) {
        // The button is owned by the given parent widget and shows its action's icon, text and
        // enabled state.
        auto* button = new QToolButton(parent);
        button->setDefaultAction(all[i]);
        button->setObjectName(QString::fromLatin1(buttonNames[i]));
        layout->addWidget(button);
    }
}

void TableRowActions::setEnabled(bool enabled)
{
    for (QAction* action : actions())
        action->setEnabled(enabled);
}
