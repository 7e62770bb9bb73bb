/*
 * Hands out names not yet taken, ignoring case, by appending a count.
 */
#include "base/UniqueNames.h"

#include "base/AsciiText.h"

#include <algorithm>

std::string UniqueNames::add(std::string_view name)
{
    std::string unique(name);
    // Adding "Depth", "Depth", then "depth" gives Depth, Depth_2, depth_3.
    for (int n = 2; taken(unique); ++n)
        unique = std::string(name) + '_' + std::to_string(n);
    m_taken.push_back(unique);
    return unique;
}

bool UniqueNames::taken(std::string_view name) const
{
    return std::any_of(m_taken.begin(), m_taken.end(),
                       [name](const std::string& other) { return equalsIgnoringCase(other, name); });
}
