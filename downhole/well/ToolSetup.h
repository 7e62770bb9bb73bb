#pragma once

// What the main window does once before it decodes anything: fills the
// variable catalogue and lets the tools read the well's current bit run.
void setUpDownholeTools();

// The DAO (degrees) of the current bit run of the open well; 0 when the well
// has no bit run, which this never creates.
double currentBitRunDao();
