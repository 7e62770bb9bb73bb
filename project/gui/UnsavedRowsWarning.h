#pragma once

class QString;
class QWidget;

// Tells the operator, in a warning box over parent, that a change of table rows
// could not be written to the project file (with the file's reason); nothing
// when it was saved. The rows stay in memory and go with the next save.
void warnIfUnsaved(QWidget* parent, bool saved);

// Tries once more the rows and survey stations the project file has refused;
// how many stay unsaved.
int retryUnsavedRows();

// Asks over parent whether to go on with a step that loses `count` rows the
// file still refuses, naming the count; `goOn` is the step's own question
// ("Quit anyway?"). True for Yes; No is the default.
bool confirmLosingUnsavedRows(QWidget* parent, const QString& title, int count, const QString& goOn);
