// Stands in front of the uchardet calls and of iconv_open/iconv_close when
// preloaded into an R process (LD_PRELOAD), forwarding to the real
// libraries. It counts the detectors and converters opened and closed, so a
// test can prove none is leaked, records the longest piece handed to the
// detector, and injects the faults a test asks for. Linked against
// uchardet, so the real functions are found with dlsym(RTLD_NEXT, ...).

#include <R.h>
#include <Rinternals.h>
#include <uchardet.h>

#include <atomic>
#include <dlfcn.h>
#include <iconv.h>
#include <sys/resource.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>

namespace {

enum Mode {
    kNone = 0,
    kNewFails = 1,     // uchardet_new gives no detector
    kFeedFails = 2,    // feed number `fault_at` reports failure
    kFeedThrows = 3,   // feed number `fault_at` throws std::bad_alloc
    kFeedPrefix = 4    // every feed hands the library at most 64 KiB
};

// Worker threads feed detectors and open converters at once, so the counts
// are atomic.
std::atomic<int> mode{kNone};
std::atomic<long> fault_at{0};   // the feed (1-based, counted from faults_set) to fail
std::atomic<long> feeds{0};
std::atomic<long> created{0};
std::atomic<long> deleted{0};
std::atomic<double> longest_feed{0};
std::atomic<long> converters_opened{0};
std::atomic<long> converters_closed{0};
std::set<std::string>* refused = nullptr; // converter names iconv_open refuses

template <typename F>
F real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) {
        std::fprintf(stderr, "interposer: no real %s\n", name);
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
    const long feed = ++feeds;
    double longest = longest_feed.load();
    while (static_cast<double>(len) > longest &&
           !longest_feed.compare_exchange_weak(longest, static_cast<double>(len))) {
    }
    if (feed == fault_at && mode == kFeedFails) return 1;
    if (feed == fault_at && mode == kFeedThrows) throw std::bad_alloc();
    if (mode == kFeedPrefix && len > 65536) len = 65536;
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

iconv_t iconv_open(const char* tocode, const char* fromcode) {
    static auto next = real<iconv_t (*)(const char*, const char*)>("iconv_open");
    if (refused != nullptr && fromcode != nullptr && refused->count(fromcode) != 0) {
        errno = EINVAL;
        return reinterpret_cast<iconv_t>(-1);
    }
    iconv_t cd = next(tocode, fromcode);
    if (cd != reinterpret_cast<iconv_t>(-1)) ++converters_opened;
    return cd;
}

int iconv_close(iconv_t cd) {
    static auto next = real<int (*)(iconv_t)>("iconv_close");
    ++converters_closed;
    return next(cd);
}

// .Call("faults_set", mode, at): see Mode; resets the feed count.
SEXP faults_set(SEXP new_mode, SEXP at) {
    mode = Rf_asInteger(new_mode);
    fault_at = Rf_asInteger(at);
    feeds = 0;
    longest_feed = 0;
    return R_NilValue;
}

// Detectors created, freed, feeds since faults_set, the longest feed in
// bytes, converters opened and closed.
SEXP faults_counts(void) {
    SEXP out = PROTECT(Rf_allocVector(REALSXP, 6));
    REAL(out)[0] = created;
    REAL(out)[1] = deleted;
    REAL(out)[2] = feeds;
    REAL(out)[3] = longest_feed;
    REAL(out)[4] = converters_opened;
    REAL(out)[5] = converters_closed;
    UNPROTECT(1);
    return out;
}

// .Call("faults_refuse", names): iconv_open refuses these source charsets.
SEXP faults_refuse(SEXP names) {
    delete refused;
    refused = new std::set<std::string>();
    for (R_xlen_t i = 0; i < XLENGTH(names); ++i)
        refused->insert(CHAR(STRING_ELT(names, i)));
    return R_NilValue;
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
