/*
 * Copies the open well's texts and altitude into the LAS well block; depth range, step and NULL
 * stay untouched.
 */
#include "logs/las/WellInformation.h"

#include "project/MwdWell.h"

namespace las {

void WellInformation::fromCurrentWell()
{
    const WellData& data = MwdWell::instance()->data;
    company = data.customer;
    well = data.name;
    location = data.location;
    field = data.field;
    serviceCompany = data.serviceCo;
    pad = data.pad;
    elevation = data.altitude;
}

} // namespace las
