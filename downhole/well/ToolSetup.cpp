#include "downhole/well/ToolSetup.h"

#include "downhole/CurrentDao.h"
#include "downhole/VarCatalog.h"
#include "project/MwdBitruns.h"

void setUpDownholeTools()
{
    fillVarCatalog();
    tool::setCurrentDaoReader(&currentBitRunDao);
}

double currentBitRunDao()
{
    // Not MwdBitruns::current(): that writes a first run into a well without one.
    const MwdBitruns::Item* run = MwdBitruns::instance()->existingCurrent();
    return run ? run->dpDAO : 0.0;
}
