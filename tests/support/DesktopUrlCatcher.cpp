/*
 * While it lives, this object is the QDesktopServices handler for one URL scheme, so URLs opened
 * with that scheme land in `opened` instead of reaching the desktop.
 */
#include "tests/support/DesktopUrlCatcher.h"

#include <QDesktopServices>

namespace testsupport {

DesktopUrlCatcher::DesktopUrlCatcher(QString urlScheme) : scheme(std::move(urlScheme))
{
    QDesktopServices::setUrlHandler(scheme, this, "open");
}

DesktopUrlCatcher::~DesktopUrlCatcher()
{
    QDesktopServices::unsetUrlHandler(scheme);
}

void DesktopUrlCatcher::open(const QUrl& url)
{
    opened << url;
}

} // namespace testsupport
