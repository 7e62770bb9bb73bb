#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The files the program keeps open while it works with them: the open project's file
// and those SQLite keeps beside it (its log, the log's index, its journal). Nothing the
// program writes may take the place of one of them: a file put there under its owner
// is lost at the owner's next write, or takes the owner's data with it. New, and every
// writer of a file the operator names, ask here before anything is closed or written.
// Nor may the program read one of them as a file the operator picked: a descriptor of
// the file opened and closed again drops every lock the process holds on it, SQLite's
// own among them, and another program would then find the project free.
class KeptFiles {
    Q_DECLARE_TR_FUNCTIONS(KeptFiles)

public:
    // The files kept from now on, their owner's own file first; none once it closes.
    static void keep(const QStringList& paths);
    // The owner's own file, empty while nothing is kept.
    static QString owner();
    // The kept file a write at the path would replace or write into: the path itself,
    // the same file under another name (a hard link), a link to it, or its name reached
    // through links to its folder. Empty when there is none.
    static QString keptAt(const QString& path);
    // Why nothing may be written at the path; empty when no kept file is there.
    static QString refusalToWrite(const QString& path);
    // Why the file at the path is not read as a file the operator picked; empty when
    // it is no kept file.
    static QString refusalToRead(const QString& path);
};
