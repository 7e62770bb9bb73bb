#pragma once

class QString;
class QWidget;

// Tells the operator, in a warning box over parent, that a change of table rows
// could not be written to the project file (with the file's reason); nothing
// when it was saved. The rows stay in memory and go with the next save.
void warnIfUnsaved(QWidget* parent, bool saved);

// Tells the operator, in a warning box over parent, that a change the project
// file refused was not made: `what` says which, the file's reason follows.
void warnRefused(QWidget* parent, const QString& title, const QString& what);

// The rows, survey stations, per-well settings and change log entries the project
// file has refused and the program keeps for a later save.
int unsavedChangeCount();
// Tries them once more, stopping at the first refusal; how many stay unsaved.
int retryUnsavedRows();

// Asks over parent whether to go on with a step that loses `count` changes the
// file still refuses, naming the count; `goOn` is the step's own question
// ("Quit anyway?"). True for Yes; No is the default.
bool confirmLosingUnsavedRows(QWidget* parent, const QString& title, int count, const QString& goOn);
