/* Reading from an R connection. R's connections header is C only (its
   structure has members named 'class' and 'private'), so the two calls
   live in a C file of their own. Both may raise R errors: call them under
   unwind protection. */
#ifndef LORVANE_CONNECTION_READER_H
#define LORVANE_CONNECTION_READER_H

#include <Rinternals.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The connection behind an R connection object, opaque to C++. */
void *lorvane_connection(SEXP con);

/* Reads up to n bytes into `into`; returns how many were read, 0 at the
   end of the input. */
size_t lorvane_read_connection(void *connection, void *into, size_t n);

#ifdef __cplusplus
}
#endif

#endif
