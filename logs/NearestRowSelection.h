#pragma once

class MwdTableView;

// Moves the view's current cell to the row whose system column (0 Date,
// 1 MD, 2 TVD, 3 TVDSS) is nearest the value, keeping the current column.
// Nothing without a table, a current cell or a row with a value.
void selectNearestRow(MwdTableView* view, int systemColumn, double value);
