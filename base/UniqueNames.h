#pragma once

#include <string>
#include <string_view>
#include <vector>

// Names handed out each once, case ignored: a name already given comes back as
// "NAME_2", "NAME_3"… Columns are found by name, so two of one name would be one.
class UniqueNames {
public:
    std::string add(std::string_view name);

private:
    bool taken(std::string_view name) const;

    std::vector<std::string> m_taken;
};
