/*
 * Keeps one parentless QAction per recent file, with the file name in its data, ordered newest
 * first. add and remove reorder the list, and then updateMenu renumbers the texts and refills the
 * attached menu. The list owns these actions and deletes them itself; the menu only shows them. A
 * triggered action emits selected with its stored name.
 */
#include "base/MyRecentFileList.h"

#include <QAction>
#include <QMenu>

MyRecentFileList::MyRecentFileList(const QStringList& files, QObject* parent)
    : QObject(parent)
{
    for (const QString& file : files)
        entries.append(createAction(file));
}

MyRecentFileList::~MyRecentFileList()
{
    qDeleteAll(entries);
}

void MyRecentFileList::setMenu(QMenu* attached)
{
    // The earlier menu is emptied so it keeps none of the actions this list may delete later.
    if (menu)
        menu->clear();
    menu = attached;
    updateMenu();
}

void MyRecentFileList::add(const QString& file)
{
    const int index = indexOf(file);
    if (index >= 0)
        entries.move(index, 0);
    else
        entries.prepend(createAction(file));
    // Only add trims the list; the constructor keeps every stored name, so eleven stored names
    // stay until the next add drops the oldest.
    while (entries.size() > maxFiles)
        delete entries.takeLast();
    updateMenu();
}

void MyRecentFileList::remove(const QString& file)
{
    const int index = indexOf(file);
    if (index < 0)
        return;
    delete entries.takeAt(index);
    updateMenu();
}

QString MyRecentFileList::current() const
{
    return entries.isEmpty() ? QString() : entries.front()->data().toString();
}

QStringList MyRecentFileList::files() const
{
    QStringList names;
    for (const QAction* entry : entries)
        names.append(entry->data().toString());
    return names;
}

void MyRecentFileList::updateMenu()
{
    for (int i = 0; i < entries.size(); ++i)
        entries[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(entries[i]->data().toString().replace(QStringLiteral("&"), QStringLiteral("&&"))));
    if (!menu)
        return;
    menu->clear();
    menu->addActions(entries);
}

QAction* MyRecentFileList::createAction(const QString& file)
{
    auto* action = new QAction;
    action->setData(file);
    connect(action, &QAction::triggered, this, [this, action] { emit selected(action->data().toString()); });
    return action;
}

int MyRecentFileList::indexOf(const QString& file) const
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i]->data().toString() == file)
            return i;
    return -1;
}
