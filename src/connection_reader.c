/*
 * Hands out an R connection as an untyped pointer, then reads bytes through it.
 */
#include "connection_reader.h"

#include <R_ext/Connections.h>
#if !defined(R_CONNECTIONS_VERSION) || R_CONNECTIONS_VERSION != 1
#error "Lorvane reads files through version 1 of R's connections interface"
#endif

void *lorvane_connection(SEXP con) {
    return R_GetConnection(con);
}

size_t lorvane_read_connection(void *connection, void *into, size_t n) {
    /* `connection` must come from lorvane_connection(): a void pointer carries no type to check. */
    return R_ReadConnection((Rconnection) connection, into, n);
}
