#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// Every text a user can read in a window and the widgets, menus and actions it
// holds (hidden ones too): window and group titles, labels, buttons, menu and
// action texts with their tool and status tips, combo box items, tab texts,
// spin box suffixes and the headers of item views. Each is keyed by where it
// is ("MainWindow/menuFile/actionOpen:text"): object names, or class name and
// index among siblings, so that two walks of windows built the same way have
// the same keys. Qt's own inner widgets ("qt_..." names) are passed over.
using VisibleTexts = QMap<QString, QString>;
VisibleTexts visibleTexts(const QWidget* window);

// The texts a window draws itself rather than shows in widgets (a chart's
// title and axis titles, a plot's labels), keyed as above: each widget of the
// program's own that paints, and each graphics view's picture, gives the
// texts with a letter in them that it draws (not numbers, which follow the
// data and the room), sorted, as one text.
VisibleTexts paintedTexts(QWidget* window);

// "where: text" of every text that reads the same in both walks (English and
// after the switch) and is not made of kept terms alone: units, mnemonics,
// proper names. A text is kept when it is in `kept` as a whole (a file name)
// or each of its words is in `kept` or holds a digit ("v1.3", "0x10"); marks,
// mnemonic ampersands and markup do not count.
// Empty when everything that should be was translated.
QStringList untranslatedTexts(const VisibleTexts& english, const VisibleTexts& translated, const QSet<QString>& kept);

} // namespace testsupport
