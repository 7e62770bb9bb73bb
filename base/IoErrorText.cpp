/*
 * Maps Qt's English error texts and errno codes to the program's translation catalogue. A known
 * cause is recognised by the exact text the C library gives for its code. Texts and codes outside
 * the table pass through unchanged.
 */
#include "base/IoErrorText.h"

#include <QCoreApplication>

#include <cerrno>

namespace {

struct Cause {
    int errnum;
    const char* text; // as the C library says it in English
};

constexpr Cause kCauses[] = {
    {ENOENT, QT_TRANSLATE_NOOP("IoErrorText", "No such file or directory")},
    {EACCES, QT_TRANSLATE_NOOP("IoErrorText", "Permission denied")},
    {EPERM, QT_TRANSLATE_NOOP("IoErrorText", "Operation not permitted")},
    {ENOSPC, QT_TRANSLATE_NOOP("IoErrorText", "No space left on device")},
    {EDQUOT, QT_TRANSLATE_NOOP("IoErrorText", "Disk quota exceeded")},
    {EROFS, QT_TRANSLATE_NOOP("IoErrorText", "Read-only file system")},
    {EFBIG, QT_TRANSLATE_NOOP("IoErrorText", "File too large")},
    {EIO, QT_TRANSLATE_NOOP("IoErrorText", "Input/output error")},
    {EISDIR, QT_TRANSLATE_NOOP("IoErrorText", "Is a directory")},
    {ENOTDIR, QT_TRANSLATE_NOOP("IoErrorText", "Not a directory")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("IoErrorText", "File name too long")},
    {EMFILE, QT_TRANSLATE_NOOP("IoErrorText", "Too many open files")},
    {ENFILE, QT_TRANSLATE_NOOP("IoErrorText", "Too many open files in system")},
    {EBUSY, QT_TRANSLATE_NOOP("IoErrorText", "Device or resource busy")},
    {ENODEV, QT_TRANSLATE_NOOP("IoErrorText", "No such device")},
    {ENXIO, QT_TRANSLATE_NOOP("IoErrorText", "No such device or address")},
};

// QFile's own text for an empty name.
constexpr char kNoFileName[] = QT_TRANSLATE_NOOP("IoErrorText", "No file name specified");

QString said(const char* text)
{
    return QCoreApplication::translate("IoErrorText", text);
}

} // namespace

QString ioErrorText(const QString& given)
{
    // The empty-name text is checked first, since no errno code in the table yields it.
    if (given == QLatin1String(kNoFileName))
        return said(kNoFileName);
    // The given text is compared with qt_error_string of each code. A cause is thus recognised by
    // the words the C library gives at run time, not by the table's own words.
    for (const Cause& cause : kCauses) {
        if (given == qt_error_string(cause.errnum))
            return said(cause.text);
    }
    return given;
}

QString ioErrorText(int errnum)
{
    for (const Cause& cause : kCauses) {
        if (errnum == cause.errnum)
            return said(cause.text);
    }
    // A code outside the table keeps the C library's own text.
    return qt_error_string(errnum);
}
