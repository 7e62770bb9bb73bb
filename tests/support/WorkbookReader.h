#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace testsupport {

// One cell as the independent reader (tests/support/workbook_reader.py, on
// openpyxl) sees it. Type is openpyxl's: "n" number, "s" text, "d" date, "b" bool.
struct WorkbookCell {
    QVariant value; // a date as ISO text; invalid for a blank cell
    QString type;
    QString numberFormat;
    QString color; // "#rrggbb"; empty when the font has no colour of its own
    bool bold = false;
    QString hAlign; // "left", "center", ...; empty for the default
    QString vAlign;
};

struct WorkbookSheet {
    QString name;
    QMap<QPair<int, int>, WorkbookCell> cells; // by (row, column), both from 0
    QMap<int, double> widths;                  // set column widths in characters
    QString freezePanes;                       // the first scrolling cell, e.g. "C8"
    int zoom = 0;
    int printScale = 0;

    WorkbookCell cell(int row, int column) const { return cells.value({row, column}); }
    // The first row whose first cell holds exactly this text; -1 when none.
    int rowStartingWith(const QString& text) const;
    // The texts of a row's cells from column 0 up to its last cell.
    QStringList rowTexts(int row) const;
    // The last row with a cell, -1 for an empty sheet.
    int lastRow() const;
};

struct Workbook {
    QString error; // empty when the file was read
    QList<WorkbookSheet> sheets;
    int images = 0; // pictures stored in the workbook
};

// Runs the reader on the file (python3 with openpyxl).
Workbook readWorkbook(const QString& path);

} // namespace testsupport
