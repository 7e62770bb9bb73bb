#pragma once

#include <QString>

struct sqlite3;

// Why the file open on the connection does not read whole: the first fault SQLite finds
// as it walks every page of every table and index of the file, in SQLite's words (what the
// walk says of the page goes to the message log); empty
// when every one of them reads. Run inside a read transaction it judges the file as it
// is at that one moment. It costs one read of the file, as loading all its tables does.
QString damageOf(sqlite3* connection);
