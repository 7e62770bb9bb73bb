/*
 * Swaps the installed translators for a language, loading Qt's texts from files and the program's
 * texts from its resources.
 */
#include "base/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

// Beside the program rather than in the working directory, which depends on how it was started.
bool loadQtTranslation(QTranslator& translator, const QString& code)
{
    const QString name = QStringLiteral("qt_") + code;
    return translator.load(name, QCoreApplication::applicationDirPath() + QStringLiteral("/translations"))
        || translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool switchTranslation(QTranslator& program, QTranslator& qt, const QString& name, const QString& code)
{
    // Both are removed first, so an English code, or a failed load, leaves neither old translation
    // installed.
    QCoreApplication::removeTranslator(&program);
    QCoreApplication::removeTranslator(&qt);
    if (QLocale(code).language() == QLocale::English)
        return true;
    // Missing Qt texts do not make the switch fail; only the program's texts decide the result.
    if (loadQtTranslation(qt, code))
        QCoreApplication::installTranslator(&qt);
    if (!program.load(name + u'_' + code, QStringLiteral(":/i18n/")))
        return false;
    QCoreApplication::installTranslator(&program);
    return true;
}
