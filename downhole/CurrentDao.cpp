/*
 * Keeps the offset reader in an atomic function pointer; currentDao calls it, or gives 0.0 while
 * none is stored.
 */
#include "downhole/CurrentDao.h"

#include <atomic>

namespace tool {

namespace {
std::atomic<DaoReader> daoReader{nullptr};
} // namespace

void setCurrentDaoReader(DaoReader reader)
{
    daoReader.store(reader);
}

double currentDao()
{
    const DaoReader reader = daoReader.load();
    return reader ? reader() : 0.0;
}

} // namespace tool
