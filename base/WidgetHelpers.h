#pragma once

#include <QSize>

#include <functional>
#include <initializer_list>
#include <utility>

class QComboBox;
class QFrame;
class QLineEdit;
class QString;
class QTableView;
class QTreeView;
class QWidget;

// A sunken horizontal line that separates groups in a dialog.
QFrame* createHorizontalLine(QWidget* parent);

// Gives each widget its object name, as a form designer does; tests and
// style sheets find widgets by them.
void nameWidgets(std::initializer_list<std::pair<QWidget*, const char*>> widgets);

// Keeps a field wide enough for `widest`, the longest value it shows: a line
// edit too narrow for its text shows the text's end, so "1787.50" would read
// "7.50".
void reserveTextWidth(QLineEdit* field, const QString& widest);

// A window narrower than what its title bar holds shows its title cut short
// ("Настро... порта"): keeps the window wide enough for its whole title, bold
// as many window managers draw it, beside the icon and the three buttons there
// with the room around them, whenever the title changes (a language switch),
// and as wide as its layout needs.
void reserveTitleWidth(QWidget* window);

// A window given a least width of its own no longer takes the least width of
// its layout: a label that grows when the language changes while it is open
// is cut ("Тип кома"). This keeps the window at least `least` wide and at
// least as wide as its layout needs, as its contents change.
void holdLeastWidth(QWidget* window, int least);

// A window opens at the size its texts ask for in the language in use, and
// keeps that size when the language changes while it is open ("MWD
// Configuration" stays 771 px wide where it opens 998 px wide in Russian,
// its labels cut; "QBus Network" opens 8 px narrower in Russian). This has it
// take, after each change, the size it opens with in the new language, as
// long as the operator has not sized it: what `openingSize` gives, or else
// the size Qt gives a window shown without one, its own size hint.
void fitToLanguage(QWidget* window, std::function<QSize()> openingSize = {});

// How a table gives its column titles room.
enum class HeaderRoom {
    // The view is kept wide enough for every title, beside its neighbours.
    View,
    // Only the columns are: a table of many columns, wider than a small
    // screen, scrolls to them.
    Columns,
};

// A column narrower than its title shows it cut short ("ков после запя"), and
// stretched columns share the width equally whatever their titles: widens the
// columns the operator sizes to their titles and, as `room` says, the view.
// Call it once the model and the columns' modes are set, and again after the
// model resets (the header gives back its default widths then). The titles
// take their room again by themselves when the language changes while the
// view is open, once its window has renamed them.
void reserveHeaderWidth(QTableView* view, HeaderRoom room = HeaderRoom::View);
void reserveHeaderWidth(QTreeView* view, HeaderRoom room = HeaderRoom::View);

// A combo box measures its items once, when it is first shown, and keeps that
// width: after the texts of its items change while it shows (a language
// switch), this has it measure them again, so that its longest item shows
// whole and the window makes room for it.
void remeasureItems(QComboBox* combo);
