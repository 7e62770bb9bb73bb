#pragma once

class QString;
class QTranslator;

// Loads Qt's own texts for a language code ("qt_" + code): from the folder
// "translations" beside the program first, then from Qt's installation. A file
// that is missing or that Qt refuses is skipped; false when none loaded.
bool loadQtTranslation(QTranslator& translator, const QString& code);
