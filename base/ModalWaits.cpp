/*
 * Runs a dialog or a menu, then deletes it unless its window already took it.
 */
#include "base/ModalWaits.h"

#include <QMenu>

bool modalRun(QDialog* dialog)
{
    ModalDialog<QDialog> shown(dialog);
    return shown.run().has_value();
}

void execMenu(QMenu* menu, const QPoint& position)
{
    const QPointer<QMenu> shown(menu);
    menu->exec(position);
    // Null once the menu went with its window, and deleting null does nothing.
    delete shown.data();
}
