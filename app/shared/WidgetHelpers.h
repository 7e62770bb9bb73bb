#pragma once

class QFrame;
class QWidget;

// A sunken horizontal line that separates groups in a dialog.
QFrame* createHorizontalLine(QWidget* parent);
