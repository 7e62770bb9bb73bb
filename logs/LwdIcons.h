#pragma once

// The icons of the LWD window, its plots and the LAS dialog are resources of this
// static library: the linker keeps them only when they are named.
void initLwdIcons();
