#pragma once

#include <cstddef>

// Asks the system to back the whole 2 MiB pages inside [data, data + bytes)
// with huge pages: a big buffer about to be filled then takes one page fault
// per 2 MiB instead of one per 4 KiB, which a table of many rows feels. A hint
// only: nothing changes where the system keeps no transparent huge pages.
void adviseHugePages(void* data, std::size_t bytes);
