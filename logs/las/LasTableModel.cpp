#include "logs/las/LasTableModel.h"

#include "base/LasMnemonic.h"
#include "base/NullValue.h"
#include "logs/las/LasDataField.h"
#include "logs/las/LasHeaderLine.h"
#include "logs/las/LasHeaderSections.h"
#include "logs/las/LasTextFile.h"
#include "logs/las/WellInformation.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QTextStream>

namespace las {

namespace {

void writeCurves(QTextStream& stream, const QAbstractItemModel& model)
{
    stream << "~Curve Information\n";
    writeColumnHeadings(stream, "DATA", "DESCRIPTION");
    // Columns of a table that holds twins ("Gr" beside "gr") get a mnemonic each.
    LasMnemonics mnemonics;
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString name = model.headerData(column, Qt::Horizontal).toString();
        stream << formatCurveLine(QString::fromStdString(mnemonics.add(name.toStdString())), {}, {});
    }
}

// The model's values with the stream's two decimals; column 0 holds times,
// written as epoch seconds. A time the row lacks and a value that is no finite
// number are written as the NULL value the header declares.
void writeCell(QTextStream& stream, const QVariant& value, bool isTime, double null)
{
    const int decimals = stream.realNumberPrecision();
    if (isTime) {
        const QDateTime time = value.toDateTime();
        stream << dataField(time.isValid() ? QString::number(time.toSecsSinceEpoch())
                                           : QString::number(null, 'f', decimals));
        return;
    }
    const double number = value.canConvert<double>() ? finiteOrAbsent(value.toDouble()) : MwdNullValue;
    stream << dataField(QString::number(number == MwdNullValue ? null : number, 'f', decimals));
}

void writeRows(QTextStream& stream, const QAbstractItemModel& model, double null)
{
    stream << "~Ascii\n";
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            writeCell(stream, model.index(row, column).data(Qt::UserRole), column == 0, null);
        stream << '\n';
    }
}

} // namespace

bool writeTableModel(const QString& fileName, const QAbstractItemModel& model, QString* error)
{
    WellInformation info;
    info.fromCurrentWell();
    return writeTextFile(
        fileName,
        [&](QTextStream& stream) {
            writeHeaderSections(stream, info, true);
            writeCurves(stream, model);
            writeRows(stream, model, info.null);
        },
        error);
}

} // namespace las
