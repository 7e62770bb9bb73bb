#include "base/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

// Beside the program rather than in the working directory, which depends on how it was started.
bool loadQtTranslation(QTranslator& translator, const QString& code)
{
    const QString name = QStringLiteral("qt_") + code;
    return translator.load(name, QCoreApplication::applicationDirPath() + QStringLiteral("/translations"))
        || translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
