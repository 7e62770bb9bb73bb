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

// Saves each that holds unsaved rows; false when some stay unsaved.
template <class Rows>
bool saveUnsavedIn(const std::vector<std::unique_ptr<Rows>>& open)
{
    bool saved = true;
    for (const auto& rows : open) {
        if (rows->unsavedCount() > 0)
            saved = rows->save() && saved;
    }
    return saved;
}
