#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

// The suite's file dialogs. Qt's own dialog (where the platform offers no
// native one) sizes its columns by sample texts, not by their titles, so
// that "Date Modified" and "Дата изменения" read cut: these widen the columns
// to their titles and the dialog by as much, as far as the screen allows. Its
// list reads in the program's language: a kind is a short text ("Папка",
// "Файл TXT") rather than the system's description of the type, and a date
// is written in the dialog's locale, that of the language, rather than the
// system's ("15 Dec 2026").

// Nothing in the dialog opens a file it lists: a kind and an icon come from the
// name alone, since closing a file drops every lock the process holds on it.

// Gives the dialog the locale of the program's language, its list the kinds
// and dates of that language, and its detail columns their titles' width;
// nothing for a native dialog.
void fitFileDialog(QFileDialog& dialog);

// As QFileDialog's static functions ask: the chosen path, empty when the
// operator cancels or when the window that asked went meanwhile (a caller
// ends its step there, touching nothing of its window).
QString askOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QStringList askOpenFileNames(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
// A name the writer refuses whatever lies there.
using RefusedName = std::function<bool(const QString& path)>;
// A name typed without a suffix takes `defaultSuffix`, when given. A name `refused`
// names (by default one of the files the open project keeps, KeptFiles) is taken
// without asking whether to replace the file there: the writer's refusal comes first.
QString askSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        const QString& defaultSuffix = QString(), const RefusedName& refused = {});
QString askExistingDirectory(QWidget* parent, const QString& caption, const QString& start);
