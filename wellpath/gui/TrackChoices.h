#pragma once

class QComboBox;

// A choice of the well's survey tracks, each item the name of the track whose
// id it holds. After a language switch the system tracks have their names in
// the new language: this gives the items the names the well has now (the
// operator's tracks keep theirs) and has the box measure them again.
void renameTrackChoices(QComboBox* box);
