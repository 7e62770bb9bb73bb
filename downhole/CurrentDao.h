#pragma once

// The drilling assembly offset (degrees) of the current bit run, as the tools
// that correct tool faces need it. The bit runs live in the project file above
// this library, so the reader is handed down; without one the offset is 0.
namespace tool {

using DaoReader = double (*)();

void setCurrentDaoReader(DaoReader reader);
double currentDao();

} // namespace tool
