#pragma once

#include <memory>

// Leaving (a termination signal, a quit or another project agreed to) never happens
// inside a wait: a window deleted while a dialog it built on its stack waits in exec()
// takes the dialog, and the loop that runs it, with it.

// Ends every wait of the GUI thread as Cancel would, for a program that ends without
// asking: each open question and modal dialog is answered (a message box by its Cancel
// or No, a progress by its Cancel, any other dialog by reject), an open menu closes, and
// the event loops end, so that every exec() returns before any window goes; a loop begun
// from then on returns at once. No window asks anything from then on (see heldOnClose)
// until the step that leaves, which the caller runs once QApplication::exec() has
// returned under a WithoutQuestions, is over.
void endAllWaits();

// While one lives, windows close without asking about what they hold, and a question
// that opens all the same is answered as Cancel at once.
class WithoutQuestions {
public:
    WithoutQuestions();
    ~WithoutQuestions();
    WithoutQuestions(const WithoutQuestions&) = delete;
    WithoutQuestions& operator=(const WithoutQuestions&) = delete;

private:
    class Answerer;
    std::unique_ptr<Answerer> answerer;
};

// What a window's closeEvent does with changes it holds.
enum class HeldOnClose {
    Ask,  // asks the operator, as always
    Keep, // the waits are ending (endAllWaits): it stays open, asking nothing, and keeps
          // them for the step that leaves once the loops have returned, which counts them
    Drop, // a WithoutQuestions lives: the leaving step counted them; it closes, asking nothing
};
HeldOnClose heldOnClose();

// A window that can hold changes the project file does not have: an edit not applied
// yet, or one whose save the file refused as the window closed, which it then keeps,
// open, for the step that was leaving to ask about.
class HeldChanges {
public:
    // What the window would drop, closed without asking.
    virtual int heldChanges() const = 0;
    // True while it stays open only because the file refused the save asked for as it closed.
    virtual bool keepsRefusedSave() const = 0;

protected:
    ~HeldChanges() = default;
};

// What the editors that waited when endAllWaits answered them as Cancel held (a row
// editor in its exec() with a value typed), for the step that leaves to count; taken
// once.
int takeChangesDroppedByEndedWaits();

// The changes the open applet windows hold.
int changesHeldByApplets();
// True when every applet window still open keeps a save the file refused: none stays
// because the operator chose to keep it open.
bool appletsOpenOnlyForRefusedSaves();
