#pragma once

#include <QByteArray>
#include <QVariant>

#include <map>

// The items of one WITS record by item number, sent in ascending order.
// A double is written with two decimals and left out when absent (-999.25)
// or not finite; an int in decimal; text as UTF-8.
using WitsItemMap = std::map<int, QVariant>;

namespace wits {

// Items 1 to 8 are the header of every record.
inline constexpr int headerItemCount = 8;
inline constexpr int depthItem = 8;
// A code is four digits, the record's two and the item's two.
inline constexpr int largestCode = 9999;

inline int recordOf(int code) { return code / 100; }
inline int itemOf(int code) { return code % 100; }

// Record 1 to 99, an item past the header: what a receiver reads as "RRII".
inline bool isSendableCode(int code)
{
    return code >= 101 && code <= largestCode && itemOf(code) > headerItemCount;
}

// A value that has a line of its own: finite and not absent (-999.25).
bool isSendableNumber(double value);

// The item that carries the depth beside a record-8 value (three before it),
// or 0. Only items past the header: a depth never overwrites the time or the activity.
inline int depthItemOf(int code)
{
    return code >= 812 && code <= 846 ? itemOf(code) - 3 : 0;
}

// "&&" CR LF, one line per item ("RRII" and the value text, CR LF), "!!" CR LF,
// and a NUL byte when asked. The record number of every line is item 3's;
// records and items are below 100.
QByteArray buildPacket(const WitsItemMap& items, bool appendEol);

} // namespace wits
