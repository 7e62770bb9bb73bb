#pragma once

#include <QString>

// Removes a file's name at once and gives its space back on a thread of its
// own: freeing gigabytes takes the file system seconds that the caller (the
// GUI thread) need not wait for. False when the name stays; a file that is
// already gone counts as removed.
bool removeFileInBackground(const QString& path);
