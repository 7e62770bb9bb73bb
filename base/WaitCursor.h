#pragma once

// The busy cursor over every window of the program while work the operator
// waits on runs on the GUI thread (a big well read, a report written); back
// to the cursor before when it goes out of scope. Nests.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
