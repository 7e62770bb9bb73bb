#pragma once

// The expression library, as every file that reads it must see it: it is
// large, so only what the scripts use is compiled in (no strings, file or
// vector routines, enhanced nodes or unrolled loops), and names match
// case-sensitively. Include it only where the library itself is needed.
#define exprtk_disable_caseinsensitivity
#define exprtk_disable_enhanced_features
#define exprtk_disable_string_capabilities
#define exprtk_disable_superscalar_unroll
#define exprtk_disable_rtl_io
#define exprtk_disable_rtl_io_file
#define exprtk_disable_rtl_vecops
#include <mrpt/3rdparty/exprtk.hpp>
