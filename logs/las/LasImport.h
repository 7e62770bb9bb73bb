#pragma once

#include "base/UniqueNames.h"
#include "logs/las/LasBase.h"
#include "project/MwdRecord.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class QIODevice;
class TextLineReader;

namespace las {

// A LAS 1.2 or 2.0 text read into its well information, its curves and one
// flat array of values, then stored as a new logging table of the open well.
// Order of use: read, (the dialog edits the curves), store; an object reads one file.
class LasImport : public LasBase {
    Q_DECLARE_TR_FUNCTIONS(las::LasImport)

public:
    struct Curve {
        MwdParam param;
        int column = -1; // index of the curve's value in a data row; -1: the file has none
    };

    // Longer lines are refused instead of split, so a row never shifts.
    static constexpr qsizetype MaxLineBytes = 1 << 20;
    // The largest file the operator may pick: its values must fit MaxBytes of memory
    // all the same, which a text of this size cannot hold (a value takes two bytes at
    // least); beyond it a file is refused unread.
    static constexpr qint64 MaxFileBytes = qint64(8) << 30;
    // The memory a file may take: its values, and the rows of the table made of them,
    // which the program holds whole (one value a column) while it is shown.
    static constexpr std::size_t MaxBytes = std::size_t(1) << 30;
    // Table rows made and handed to the project file at a time while storing.
    static constexpr qsizetype StoreBatchRows = 4096;

    // maxBytes: the memory a file may take (tests make it small).
    explicit LasImport(std::size_t maxBytes = MaxBytes);

    // The memory an import of these many rows of these many curves takes at its peak,
    // into a table of these many columns: the values read, the table's rows, and
    // one batch of rows on their way to the project file.
    static std::size_t memoryFor(std::size_t rows, std::size_t curves, std::size_t tableColumns);

    // True when a header with at least one curve and a data section were read.
    // goOn, when given, is asked now and then (off the GUI thread the reader may run
    // on); once it says false the reading ends, refused as cancelled.
    bool read(QIODevice& device, const std::function<bool()>& goOn = {});
    bool wasCancelled() const;
    QString errorText() const;

    std::vector<MwdParam> curves() const override;
    void setCurves(const std::vector<MwdParam>& curves, const std::vector<int>& sourceIndexes) override;
    int fixedRows() const override { return 3; }
    int maxRows() const override;

    // The first curve with the name (case ignored) moves to the position; a new
    // curve without values is put there when none has it.
    void moveCurve(const QString& name, int position);

    // A new logging table of the open well with one row per data row, written to
    // the project file a batch at a time in one transaction. False, with nothing
    // stored, when there are more curves than a row holds, two curves name one
    // column (sameColumnName), or the table or any of its rows could not be saved. The curves are put in the table's order first:
    // Date, MD and TVD lead, added where the dialog took them out.
    bool store(const QString& tableName);

    // The most memory the values took while read (the room reserved for them).
    std::size_t valueBytesPeak() const { return m_valueBytesPeak; }

    int errorCode = 0;
    QString errorDetail; // what is wrong, "Line N: ..." where a line is to blame
    int lineNumber = 0;
    std::vector<Curve> importCurves;
    std::vector<double> values;
    std::size_t valuesPerRow = 0;

private:
    enum class Section { None, Version, Well, Curve };

    // Asks goOn every so many lines; false once it said stop.
    bool goesOn();
    int readHeader(TextLineReader& lines);
    int readHeaderLine(const QString& line, Section section);
    bool readWellInformation(const QString& mnemonic, const QString& data);
    void addCurve(const QString& mnemonic, const QString& unit, const QString& description);
    int readData(TextLineReader& lines, bool wrapped);
    int readDataLine(std::string_view line, bool wrapped);
    // A tab or a comment in the data gives a row of the wrong width or a field that is
    // no number: the cause, said as such, or the code as it was.
    int refuseForeignDataLine(std::string_view line, int code);
    // Checks that a wrapped line completes or continues the depth step it belongs to.
    int takeWrappedLine(std::size_t fields, bool firstLine);
    // The code, with errorDetail "Line N: problem".
    int lineError(int code, const QString& problem);
    // Room for the values the rest of the device holds, judged by the first data line,
    // never more than allowed.
    void reserveValues(std::size_t firstLineBytes, qint64 bytesLeft);
    // More room for values, never beyond the allowed: false when that is reached.
    bool growValues();
    // Room for this many values in all; what is not filled yet is backed by huge pages where the system has them.
    void reserveRoom(std::size_t count);
    // Whole rows of values whose import stays within the allowed memory, for the curves read.
    std::size_t valuesAllowed() const;
    // Columns of the table made of the curves read: the system columns the file lacks are added.
    std::size_t tableColumns() const;
    // The refusal of a file that passed the allowed memory, with what it would need
    // judged by the bytes read so far and those left.
    int tooBig(qint64 bytesLeft);
    // One table row of the file's data row.
    MwdRecord record(std::size_t row) const;
    void replaceFileNull();

    std::size_t m_maxBytes;
    std::function<bool()> m_goOn;
    std::size_t m_linesSinceAsked = 0;
    std::size_t m_valuesAllowed = 0;
    UniqueNames m_columnNames; // of the curves read, so that no two share a table column
    std::size_t m_stepValues = 0;     // values of the unfinished wrapped depth step
    qint64 m_dataBytes = 0;       // of the data lines read
    qint64 m_wholeRowBytes = 0;   // of the data lines read up to the end of the last whole row
    std::size_t m_valueBytesPeak = 0;
    int m_lowerCaseDataTitle = 0; // the line of a "~a", which does not begin the data
    bool m_depthAlone = false;    // the wrapped file puts each depth on a line of its own
};

} // namespace las
