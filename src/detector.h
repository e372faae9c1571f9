// The feeding core every entry point shares: one uchardet detector for the
// whole call, the feed/end/name/reset cycle for each element, the R strings
// of the names it reports, and the budget after which Ctrl-C is looked at.
#ifndef LORVANE_DETECTOR_H
#define LORVANE_DETECTOR_H

#include <Rinternals.h>
#include <uchardet.h>

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "charset_names.h"
#include "plain_ascii.h"
#include "r_calls.h"

namespace lorvane {

class Detector {
public:
    // Work is counted in bytes fed, plus a fixed cost per element, so that
    // both many short strings and a few long ones are checked often enough
    // to stop within a fraction of a second of Ctrl-C.
    static constexpr std::size_t kInterruptBudget = std::size_t(1) << 20;
    static constexpr std::size_t kElementCost = 64;

    Detector() : handle_(uchardet_new(), &uchardet_delete) {
        if (!handle_) throw std::bad_alloc();
    }

    // The name for one element's bytes, as an R string. The bytes are fed
    // in one piece: the detector's probers judge only the piece in which
    // they start, so splitting an element would change its answer. Plain
    // ASCII input takes the answer the detector gave the first such element
    // of this call, so the name is always the linked release's own.
    // `element` (from 0) is only for the error message.
    SEXP judge(const char* bytes, std::size_t length, R_xlen_t element) {
        SEXP answer = plain_ascii_answer(bytes, length, element);
        return answer != nullptr ? answer : judge_in_full(bytes, length, element);
    }

    // The answer for plain ASCII input, or nullptr for any other input
    // (including the empty string, which keeps its own path).
    SEXP plain_ascii_answer(const char* bytes, std::size_t length,
                            R_xlen_t element) {
        if (length == 0 || !is_plain_ascii(bytes, length)) return nullptr;
        spend(length);
        if (plain_ascii_answer_ == nullptr)
            plain_ascii_answer_ = feed(bytes, length, element);
        return plain_ascii_answer_;
    }

    // The detector's answer, feeding it whatever the bytes are.
    SEXP judge_in_full(const char* bytes, std::size_t length, R_xlen_t element) {
        spend(length);
        return feed(bytes, length, element);
    }

    // The R string for a name found without the detector.
    SEXP name(const char* charset) { return names_.get(charset); }

    // Counts one element of `bytes` bytes of work and looks at Ctrl-C and
    // time limits whenever the budget is used up.
    void spend(std::size_t bytes) {
        const std::size_t work = bytes + kElementCost;
        if (work < budget_) {
            budget_ -= work;
            return;
        }
        budget_ = kInterruptBudget;
        check_interrupt();
    }

private:
    using Handle = std::unique_ptr<std::remove_pointer<uchardet_t>::type,
                                   decltype(&uchardet_delete)>;

    SEXP feed(const char* bytes, std::size_t length, R_xlen_t element) {
        uchardet_t handle = handle_.get();
        if (uchardet_handle_data(handle, bytes, length) != 0) {
            throw std::runtime_error(
                "the charset detector failed on element " +
                std::to_string(static_cast<long long>(element) + 1));
        }
        uchardet_data_end(handle);
        // The name belongs to the detector until it is next touched, so it
        // becomes an R string before the reset.
        SEXP answer = names_.get(uchardet_get_charset(handle));
        uchardet_reset(handle);
        return answer;
    }

    Handle handle_;
    CharsetNames names_;
    SEXP plain_ascii_answer_ = nullptr;
    std::size_t budget_ = kInterruptBudget;
};

} // namespace lorvane

#endif
