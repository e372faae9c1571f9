// R's C API for the package's own code: without R's short names (length,
// error, ...), which would clash with the C++ library, and with the flag
// R_interrupts_suspended. Only detectEncoding's wrapper and function use
// Rcpp.
#ifndef LORVANE_R_API_H
#define LORVANE_R_API_H

#ifndef R_NO_REMAP
#define R_NO_REMAP
#endif
#include <R.h>
#include <Rinternals.h>
#include <R_ext/GraphicsEngine.h> // with GraphicsDevice.h: R_interrupts_suspended

#endif
