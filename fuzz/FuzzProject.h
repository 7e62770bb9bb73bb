#pragma once

// The project file of the fuzz targets that store into one.

#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <initializer_list>

// A project file made once in a folder of its own, the first time it is asked for;
// false when it could not be made.
inline bool fuzzProjectCreated(const QString& fileName)
{
    static QTemporaryDir dir;
    static const bool created = MwdDatabase::instance()->create(dir.filePath(fileName));
    return created;
}

// For the targets without windows: their application and the project file, made once.
inline bool openFuzzProject(const QString& fileName)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return fuzzProjectCreated(fileName);
}

// A logging table of these columns added to the open project; its track id, or -1
// when the file refused it.
inline int addFuzzTable(const QString& name, std::initializer_list<const char*> columnNames)
{
    MwdTrackHeader header;
    header.name = name;
    header.kind = MwdTrackHeader::Logging;
    header.number = 100;
    QList<MwdParam> columns;
    for (const char* columnName : columnNames) {
        MwdParam& column = columns.emplace_back();
        column.name = column.las_name = QLatin1String(columnName);
    }
    header.setColumns(columns);
    const MwdTable* table = MwdTables::instance()->insert(header);
    return table ? table->header().trackId : -1;
}
