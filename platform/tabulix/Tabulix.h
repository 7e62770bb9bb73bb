#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QVariant>

class QAbstractItemModel;
class QWidget;

// The suite's report library: writes a table model as a spreadsheet, one .xlsx
// workbook with one sheet. The sheet holds the logo as a picture, the header's
// text (a row per "<br>", tags dropped), a bold row of the model's horizontal
// headers and then one row per model row of its Qt::UserRole values: a QDateTime
// becomes a date cell, a number a number cell, anything else a text cell (never
// a formula). The suite's absent value (-999.25) and numbers that are not finite
// become empty cells.
class Tabulix {
    Q_DECLARE_TR_FUNCTIONS(Tabulix)
public:
    // Per column index, properties by key:
    //  "width"         (number) column width in characters;
    //  "number_format" (text)   the cells' number format, e.g. "0.0000" or "@";
    //  "align"         (int)    Qt::Alignment flags of the cells;
    //  "color"         (QColor) font colour of the column's header and cells.
    using ColumnProperties = QMap<int, QMap<QByteArray, QVariant>>;

    // Filled in this order by the callers.
    struct Table {
        QString title;   // the sheet's name (cut to what a sheet name allows)
        QPixmap logo;    // none when null
        QString header;  // rich text above the table
        QAbstractItemModel* model = nullptr; // read only; the caller keeps it
        double zoom = 100.0;       // sheet zoom in percent (10 to 400)
        double printScale = 100.0; // print scale in percent (10 to 400)
        ColumnProperties columns;
        double defaultColumnWidth = 8.43; // characters, for columns without "width"
        int frozenColumns = 0;     // leading columns kept in view when scrolling sideways
    };

    // Writes the table into fileName (an .xlsx workbook, replaced when it exists).
    // False without a model or when the file cannot be written, with the
    // system's reason in *error when given.
    static bool createReport(const Table& table, const QString& fileName, QString* error = nullptr);

    // Asks over parent, the window of the table, for the file with a save dialog
    // in the exchange folder and writes the table into it; a file that cannot be
    // written is reported to the operator over parent. False on Cancel, when the
    // file is not written, and when parent went while the dialog waited: then
    // nothing of the table is read (its model went with the window).
    static bool exportReport(const Table& table, QWidget* parent);

    // The number format of date and time cells.
    static QString defDateTimeFormat();
};
