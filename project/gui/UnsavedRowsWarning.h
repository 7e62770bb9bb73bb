#pragma once

class QWidget;

// Tells the operator, in a warning box over parent, that a change of table rows
// could not be written to the project file (with the file's reason); nothing
// when it was saved. The rows stay in memory and go with the next save.
void warnIfUnsaved(QWidget* parent, bool saved);
