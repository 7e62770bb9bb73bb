#pragma once

#include <memory>
#include <vector>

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
