#pragma once

#include "project/MwdDatabase.h"
#include "project/MwdRecord.h"
#include "project/NvData.h"

#include <QFile>
#include <QString>

#include <sqlite3.h>

// A project file made through sqlite3 alone, the reference the project
// database is measured against: the schema with the index every file gets,
// one well and one logging track (id 1) of the given number.
inline sqlite3* openRawProjectFile(const QString& file, int trackNumber)
{
    QFile schema(QStringLiteral(":resources/create_database.sql"));
    schema.open(QIODevice::ReadOnly);
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, MwdDatabase::IndexRowsByTrack, nullptr, nullptr, nullptr);
    const QByteArray rows = QStringLiteral("INSERT INTO wl (trgId, brId) VALUES (-1, -1); "
                                           "INSERT INTO track (wlId, trackLev0, trackLev1) VALUES (1, 1, %1);")
                                .arg(trackNumber)
                                .toUtf8();
    sqlite3_exec(db, rows.constData(), nullptr, nullptr, nullptr);
    return db;
}

inline sqlite3_stmt* prepareRawRowInsert(sqlite3* db)
{
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO nv (trackId, brId, nvOpt, nvCmt, nvData) VALUES (1, ?, ?, ?, ?)", -1, &insert, nullptr);
    return insert;
}

// One row of the track, its first `columns` values encoded as the project database does.
inline void insertRawRow(sqlite3_stmt* insert, const MwdRecord& row, int columns)
{
    const QByteArray data = encodeNvData(row, columns);
    sqlite3_bind_null(insert, 1);
    sqlite3_bind_int64(insert, 2, row.flags);
    sqlite3_bind_null(insert, 3);
    sqlite3_bind_blob(insert, 4, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
}
