#pragma once

// The organization, application name and version that the settings store and
// the window title use; set before the application object exists.
void setVelmoraApplicationNames();
