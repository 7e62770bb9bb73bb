#pragma once

#include "logs/las/WellInformation.h"
#include "project/MwdParam.h"

#include <vector>

namespace las {

// A LAS document as the LAS file dialog edits it, whether it is to be written
// or was read: the well information and the list of curves.
class LasBase {
public:
    enum Direction { Export = 0, Import = 1 };

    LasBase() = default;
    LasBase(const LasBase&) = delete;
    LasBase& operator=(const LasBase&) = delete;
    virtual ~LasBase() = default;

    // The curves in file order.
    virtual std::vector<MwdParam> curves() const = 0;
    // The list edited in the dialog; sourceIndexes[i] is the position row i had
    // in curves(), -1 for a row added there.
    virtual void setCurves(const std::vector<MwdParam>& curves, const std::vector<int>& sourceIndexes) = 0;
    // Leading rows the dialog keeps in place.
    virtual int fixedRows() const { return 1; }
    virtual int maxRows() const { return 1000; }

    WellInformation wellInfo;
    int direction = Export;
};

} // namespace las
