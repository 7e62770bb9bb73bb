#pragma once

#include "logs/las/LasBase.h"

#include <QString>

#include <cstddef>
#include <vector>

class QIODevice;

namespace las {

class LasLineReader;

// A LAS 1.2 or 2.0 text read into its well information, its curves and one
// flat array of values, then stored as a new logging table of the open well.
// Order of use: read, (the dialog edits the curves), store; an object reads one file.
class LasImport : public LasBase {
public:
    struct Curve {
        MwdParam param;
        int column = -1; // index of the curve's value in a data row; -1: the file has none
    };

    // Longer lines are refused instead of split, so a row never shifts.
    static constexpr qsizetype MaxLineBytes = 1 << 20;
    // About 1 GB of doubles; a bigger file is refused, not read into memory.
    static constexpr std::size_t MaxValues = std::size_t(1) << 27;

    // maxValues: the most values a file may hold (tests make it small).
    explicit LasImport(std::size_t maxValues = MaxValues);

    // True when a header with at least one curve and a data section were read.
    bool read(QIODevice& device);
    QString errorText() const;

    std::vector<MwdParam> curves() const override;
    void setCurves(const std::vector<MwdParam>& curves, const std::vector<int>& sourceIndexes) override;
    int fixedRows() const override { return 3; }
    int maxRows() const override;

    // The first curve with the name (case ignored) moves to the position; a new
    // curve without values is put there when none has it.
    void moveCurve(const QString& name, int position);

    // A new logging table of the open well with one row per complete data row.
    // False, with nothing stored, when there are more curves than a row holds or no table was made.
    bool store(const QString& tableName);

    int errorCode = 0;
    QString errorDetail;
    int lineNumber = 0;
    std::vector<Curve> importCurves;
    std::vector<double> values;
    std::size_t valuesPerRow = 0;

private:
    enum class Section { None, Version, Well, Curve };

    int readHeader(LasLineReader& lines);
    int readHeaderLine(const QString& line, Section section);
    bool readWellInformation(const QString& mnemonic, const QString& data);
    void addCurve(const QString& mnemonic, const QString& unit, const QString& description);
    int readData(LasLineReader& lines, bool wrapped);
    int readDataLine(std::string_view line, bool wrapped);
    // Room for the values the rest of the device holds, judged by the first data line.
    void reserveValues(std::size_t firstLineBytes, qint64 bytesLeft);
    void replaceFileNull();

    std::size_t m_maxValues;
};

} // namespace las
