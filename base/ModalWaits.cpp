#include "base/ModalWaits.h"

#include <QMenu>

void execMenu(QMenu* menu, const QPoint& position)
{
    const QPointer<QMenu> shown(menu);
    menu->exec(position);
    delete shown.data();
}
