// R API calls that can raise an R error (out of memory, an interrupt, a
// time limit, a string made on demand by an ALTREP class) while C++ objects
// of the call own memory, detectors or converters.
//
// Each such call runs under R_UnwindProtect with a continuation token that
// the .Call entry made before it acquired anything (CallToken). An R error
// inside becomes a C++ exception (RJump), so every destructor runs before
// the entry resumes R's own jump, and R still sees its own condition. Making a token allocates, and an allocation acts on a
// pending Ctrl-C; one token per entry, made first, leaves no such window.
#ifndef LORVANE_R_CALLS_H
#define LORVANE_R_CALLS_H

#include "r_api.h"

#include <csetjmp>
#include <exception>
#include <new>
#include <utility>

namespace lorvane {

// Thrown in place of an R error that jumped: the token holds the jump,
// which the entry resumes once every destructor has run.
struct RJump {
    SEXP token;
};

namespace detail {

// The token of the entry that is running; R's thread only.
extern SEXP current_token;

template <typename F>
struct Thunk {
    F* body;
    std::exception_ptr error;
};

// Runs the body from C; a C++ exception must not cross R's frames, so it
// is kept and rethrown once R_UnwindProtect has returned.
template <typename F>
SEXP run_thunk(void* data) {
    Thunk<F>* thunk = static_cast<Thunk<F>*>(data);
    try {
        (*thunk->body)();
    } catch (...) {
        thunk->error = std::current_exception();
    }
    return R_NilValue;
}

inline void jump_back(void* data, Rboolean jump) {
    if (jump) std::longjmp(*static_cast<std::jmp_buf*>(data), 1);
}

} // namespace detail

// Makes the continuation token for one .Call entry and makes it current
// until the entry returns. Construct it first, before anything is owned:
// making it may raise (a pending Ctrl-C, no memory), which then costs
// nothing. It stays protected until the entry returns or R's jump resumes.
class CallToken {
public:
    CallToken() : previous_(detail::current_token) {
        token_ = PROTECT(R_MakeUnwindCont());
        detail::current_token = token_;
    }
    CallToken(const CallToken&) = delete;
    CallToken& operator=(const CallToken&) = delete;
    // Runs on a normal return only; the caller unprotects its own objects
    // first, so the token is the top of the protection stack.
    ~CallToken() {
        detail::current_token = previous_;
        UNPROTECT(1);
    }
    SEXP get() const { return token_; }

private:
    SEXP token_;
    SEXP previous_;
};

// Runs body() (R API calls, no C++ objects of its own that need
// destroying) so that an R error in it throws RJump carrying `token`
// instead of jumping over the caller's destructors.
// body's return value is passed through the caller's variables, never
// through R_UnwindProtect, which stores its callback's result in the token
// as an R object. A token holds one pending jump: calls made while one is
// on its way (from a destructor) need a token of their own.
template <typename F>
void r_call_with(SEXP token, F&& body) {
    typedef typename std::remove_reference<F>::type Body;
    detail::Thunk<Body> thunk{&body, nullptr};
    SEXP current = detail::current_token;
    std::jmp_buf jump;
    if (setjmp(jump)) {
        // A nested entry that jumped may have left its own token current.
        detail::current_token = current;
        throw RJump{token};
    }
    R_UnwindProtect(&detail::run_thunk<Body>, &thunk, &detail::jump_back,
                    &jump, token);
    detail::current_token = current;
    if (thunk.error) std::rethrow_exception(thunk.error);
}

// r_call_with() the token of the entry that is running.
template <typename F>
void r_call(F&& body) {
    if (detail::current_token != nullptr) {
        r_call_with(detail::current_token, body);
        return;
    }
    // Called from outside any entry (another package's C++ code): a token
    // of its own, made here.
    SEXP own = PROTECT(R_MakeUnwindCont());
    try {
        r_call_with(own, body);
    } catch (...) {
        UNPROTECT(1);
        throw;
    }
    UNPROTECT(1);
}

// Holds Ctrl-C back while Rcpp preserves an object: its preservation
// allocates, and an allocation would otherwise act on a pending interrupt
// by jumping over the caller's destructors. The interrupt stays pending
// and is answered at the next check. R restores the flag itself when an
// error jumps out of the scope.
class InterruptsHeld {
public:
    InterruptsHeld() : previous_(R_interrupts_suspended) {
        R_interrupts_suspended = TRUE;
    }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;
    ~InterruptsHeld() { R_interrupts_suspended = previous_; }

private:
    Rboolean previous_;
};

// Storage for an object that is made inside r_call() and must outlive it:
// if making it jumps, it was never made and is never destroyed.
template <typename T>
class Later {
public:
    Later() = default;
    Later(const Later&) = delete;
    Later& operator=(const Later&) = delete;
    ~Later() {
        if (made_) get().~T();
    }
    template <typename... Args>
    void make(Args&&... args) {
        new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
        made_ = true;
    }
    T& get() { return *reinterpret_cast<T*>(storage_); }
    T& operator*() { return get(); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
    bool made_ = false;
};

// A new vector, not yet protected.
inline SEXP allocate_vector(SEXPTYPE type, R_xlen_t length) {
    SEXP out = R_NilValue;
    r_call([&] { out = Rf_allocVector(type, length); });
    return out;
}

// Element i of a character vector whose elements may be made on demand.
inline SEXP string_element(SEXP x, R_xlen_t i) {
    if (!ALTREP(x)) return STRING_ELT(x, i);
    SEXP out = R_NilValue;
    r_call([&] { out = STRING_ELT(x, i); });
    return out;
}

// Element i of a list whose elements may be made on demand.
inline SEXP list_element(SEXP x, R_xlen_t i) {
    if (!ALTREP(x)) return VECTOR_ELT(x, i);
    SEXP out = R_NilValue;
    r_call([&] { out = VECTOR_ELT(x, i); });
    return out;
}

// The bytes of a raw vector; RAW() of an ALTREP raw vector may materialise
// it, which allocates.
inline const unsigned char* raw_bytes(SEXP vector) {
    static const unsigned char nothing = 0;
    if (XLENGTH(vector) == 0) return &nothing;
    if (!ALTREP(vector)) return RAW(vector);
    const unsigned char* out = nullptr;
    r_call([&] { out = RAW(vector); });
    return out;
}

// A string object for a NUL-terminated native string.
inline SEXP make_string(const char* text) {
    SEXP out = R_NilValue;
    r_call([&] { out = Rf_mkChar(text); });
    return out;
}

// A string object for `length` bytes of UTF-8 (no NUL among them).
inline SEXP make_utf8(const char* bytes, int length) {
    SEXP out = R_NilValue;
    r_call([&] { out = Rf_mkCharLenCE(bytes, length, CE_UTF8); });
    return out;
}

// Lets R act on Ctrl-C and on time limits set with setTimeLimit(). Either
// reaches the caller as R's own condition (an interrupt, or the time-limit
// error), not turned into something else.
inline void check_interrupt() {
    r_call([] { R_CheckUserInterrupt(); });
}

// The same, sure to look at the clock: R reads it on one check in six (and
// at most every 50 ms), which after a piece of work that took seconds would
// leave the time limit to the caller's next statement.
inline void check_interrupt_and_clock() {
    r_call([] {
        for (int i = 0; i < 6; ++i) R_CheckUserInterrupt();
    });
}

} // namespace lorvane

#endif
