#pragma once

#include <QString>

struct sqlite3;

// The schema script a new project file is made from, in this library's resources.
QString schemaScriptResource();

// What the file open on the connection lacks of the tables and columns the schema
// script makes, which the program reads and writes by name: "it has no table ..." or
// "its table ... has no column ...", in the operator's language; empty when it lacks
// nothing. Names are compared as SQLite compares them, whatever their case; columns
// added by another program are no lack, nor are those no statement names and the
// station values, which each file's survey table maps as it has them.
QString missingPartOfLayout(sqlite3* connection);
