#pragma once

class QString;
class QTranslator;

// Loads Qt's own texts for a language code ("qt_" + code): from the folder
// "translations" beside the program first, then from Qt's installation. A file
// that is missing or that Qt refuses is skipped; false when none loaded.
bool loadQtTranslation(QTranslator& translator, const QString& code);

// Puts a program's texts (":/i18n/" + name + "_" + code) and Qt's own for a
// language code in place of what the two translators held; an English code
// ("en", "en_US") leaves both out. Every open window receives LanguageChange.
// False when the program's texts for a language other than English are missing.
bool switchTranslation(QTranslator& program, QTranslator& qt, const QString& name, const QString& code);
