#pragma once

#include <initializer_list>
#include <utility>

class QFrame;
class QWidget;

// A sunken horizontal line that separates groups in a dialog.
QFrame* createHorizontalLine(QWidget* parent);

// Gives each widget its object name, as a form designer does; tests and
// style sheets find widgets by them.
void nameWidgets(std::initializer_list<std::pair<QWidget*, const char*>> widgets);
