#pragma once

#include <QDate>
#include <QString>

namespace memutil {

// Marked for translation; the window shows it through tr().
inline constexpr auto projectFileFilter = QT_TRANSLATE_NOOP("memutil::MainWindow", "Tamrisk Project Files (*.tamk);;All Files (*)");

// "<documents>/Recorded Tool Data", made with its parents when asked and missing.
QString recordedDataFolder(bool create);

// "<folder>/sn<serial>_<yyyy-MM-dd>.tamk", or the first of "(1)", "(2)", …
// before ".tamk" that does not exist; "NONE" stands for an unknown serial,
// and characters of the serial other than letters, digits, "-", "_" and "."
// become "_".
// The counter stops at 9998, whose name is given even when it exists.
QString proposedProjectPath(const QString& folder, const QString& serial, QDate date);

// "<folder>/sn<serial>" for the text export of all files, or the first of
// "(1)", "(2)", … after it that does not exist; the serial as above.
QString proposedExportFolder(const QString& folder, const QString& serial);

// The per-user association of ".tamk" files with the program. On Linux the
// desktop entry and the MIME type are installed with the program instead
// (memutil/tamrisk.desktop, memutil/tamrisk-mime.xml): nothing is written here.
void registerFileAssociation();

} // namespace memutil
