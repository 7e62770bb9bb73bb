#pragma once

#include <QString>

// What opening a file as the project would find: the id of its well, or why the
// file is refused.
struct ProjectFileCheck {
    int wellId = -1;
    QString refusal; // empty when the file opens
};

// Reads the file on a connection of its own, so that the project open now stays
// open meanwhile, and writes nothing into it: a refused file is left as it was
// found, its log included, without the files reading it made beside it.
ProjectFileCheck checkProjectFile(const QString& fileName, int schemaVersion);
