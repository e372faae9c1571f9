// Lets the benchmark hand freed heap memory back to the system before it
// measures a call's peak resident size, so that every byte the call
// allocates shows up as a newly touched page.

#include <R.h>
#include <Rinternals.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

extern "C" SEXP trim_heap(void) {
#if defined(__GLIBC__)
    malloc_trim(0);
    return Rf_ScalarLogical(TRUE);
#else
    return Rf_ScalarLogical(FALSE);
#endif
}
