#pragma once

#include <QtGlobal>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// Where a row or station stands among those of equal sort value: by id, as the
// file read again gives them. One not stored yet (id -1) comes after the stored
// ones, since the save gives it an id above theirs; among themselves those keep
// the places they stand in, since the save gives their ids in that order.
constexpr qint64 storingRank(std::int32_t id)
{
    return id == -1 ? std::numeric_limits<qint64>::max() : qint64(id);
}

// The open tables or survey tracks of the well, each with unsavedCount() and save().

template <class Rows>
int unsavedIn(const std::vector<std::unique_ptr<Rows>>& open)
{
    int count = 0;
    for (const auto& rows : open)
        count += rows->unsavedCount();
    return count;
}

// Saves each that holds unsaved rows, stopping at the first the file refuses (whose
// reason is then MwdDatabase::lastError); false then.
template <class Rows>
bool saveUnsavedIn(const std::vector<std::unique_ptr<Rows>>& open)
{
    for (const auto& rows : open) {
        if (rows->unsavedCount() > 0 && !rows->save())
            return false;
    }
    return true;
}
