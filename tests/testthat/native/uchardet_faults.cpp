// Stands in front of the six uchardet calls when preloaded into an R
// process (LD_PRELOAD), forwarding to the real library and injecting the
// faults a test asks for. It counts the detectors created and freed so a
// test can prove none is leaked. Linked against uchardet, so the real
// functions are found with dlsym(RTLD_NEXT, ...).

#include <R.h>
#include <Rinternals.h>
#include <uchardet.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

enum Mode { kNone = 0, kNewFails = 1, kFeedFails = 2, kFeedThrows = 3 };

int mode = kNone;
long fault_at = 0;   // the feed (1-based, counted from faults_set) to fail
long feeds = 0;
long created = 0;
long deleted = 0;

template <typename F>
F real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) {
        std::fprintf(stderr, "uchardet_faults: no real %s\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

} // namespace

extern "C" {

uchardet_t uchardet_new(void) {
    static auto next = real<uchardet_t (*)(void)>("uchardet_new");
    if (mode == kNewFails) return nullptr;
    uchardet_t h = next();
    if (h != nullptr) ++created;
    return h;
}

void uchardet_delete(uchardet_t ud) {
    static auto next = real<void (*)(uchardet_t)>("uchardet_delete");
    if (ud != nullptr) ++deleted;
    next(ud);
}

int uchardet_handle_data(uchardet_t ud, const char* data, size_t len) {
    static auto next =
        real<int (*)(uchardet_t, const char*, size_t)>("uchardet_handle_data");
    ++feeds;
    if (feeds == fault_at && mode == kFeedFails) return 1;
    if (feeds == fault_at && mode == kFeedThrows) throw std::bad_alloc();
    return next(ud, data, len);
}

void uchardet_data_end(uchardet_t ud) {
    static auto next = real<void (*)(uchardet_t)>("uchardet_data_end");
    next(ud);
}

void uchardet_reset(uchardet_t ud) {
    static auto next = real<void (*)(uchardet_t)>("uchardet_reset");
    next(ud);
}

const char* uchardet_get_charset(uchardet_t ud) {
    static auto next =
        real<const char* (*)(uchardet_t)>("uchardet_get_charset");
    return next(ud);
}

// .Call("faults_set", mode, at): 0 none, 1 creation fails, 2 feed number
// `at` reports failure, 3 feed number `at` throws std::bad_alloc.
SEXP faults_set(SEXP new_mode, SEXP at) {
    mode = Rf_asInteger(new_mode);
    fault_at = Rf_asInteger(at);
    feeds = 0;
    return R_NilValue;
}

SEXP faults_counts(void) {
    SEXP out = PROTECT(Rf_allocVector(REALSXP, 3));
    REAL(out)[0] = created;
    REAL(out)[1] = deleted;
    REAL(out)[2] = feeds;
    UNPROTECT(1);
    return out;
}

// .Call("faults_limit_address_space", bytes): sets the soft limit on this
// process's address space, so that a large allocation fails as it would on
// a machine short of memory; a negative or infinite value lifts it.
SEXP faults_limit_address_space(SEXP bytes) {
    struct rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
    const double wanted = Rf_asReal(bytes);
    limit.rlim_cur = (wanted < 0 || !R_FINITE(wanted))
                         ? limit.rlim_max
                         : static_cast<rlim_t>(wanted);
    if (setrlimit(RLIMIT_AS, &limit) != 0) Rf_error("setrlimit failed");
    return R_NilValue;
}

// Hands R a bare string object (CHARSXP), which R code cannot make itself.
SEXP first_charsxp(SEXP x) {
    return STRING_ELT(x, 0);
}

} // extern "C"
