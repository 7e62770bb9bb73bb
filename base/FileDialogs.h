#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The suite's file dialogs. Qt's own dialog (where the platform offers no
// native one) sizes its columns by sample texts, not by their titles, so
// that "Date Modified" and "Дата изменения" read cut: these widen the columns
// to their titles and the dialog by as much, as far as the screen allows.

// Gives the dialog's detail columns their titles' width; nothing for a native dialog.
void fitFileDialog(QFileDialog& dialog);

// As QFileDialog's static functions ask: the chosen path, empty when the
// operator cancels.
QString askOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QStringList askOpenFileNames(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QString askSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QString askExistingDirectory(QWidget* parent, const QString& caption, const QString& start);
