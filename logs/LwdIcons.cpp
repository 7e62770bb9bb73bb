/*
 * Registers the lwd_icons resource file with Qt's resource system.
 */
#include "logs/LwdIcons.h"

#include <QtGlobal>

void initLwdIcons()
{
    Q_INIT_RESOURCE(lwd_icons);
}
