// Paths as R gives them, made the system's: the one translation of
// detectFileEncoding() and toUTF8File().
#ifndef LORVANE_R_PATHS_H
#define LORVANE_R_PATHS_H

#include "r_api.h"

#include <string>

#include "r_calls.h"

namespace lorvane {

// The path in the native encoding with "~" expanded, as R's file functions
// open it. R's thread only; the memory R lends for it is given back here.
inline std::string native_path(SEXP path) {
    const void* mark = vmaxget();
    const char* out = nullptr;
    r_call([&] { out = R_ExpandFileName(Rf_translateChar(path)); });
    std::string native(out);
    vmaxset(mark);
    return native;
}

} // namespace lorvane

#endif
