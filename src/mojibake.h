// Mojibake repair: UTF-8 text that was decoded with a single-byte charset
// (WINDOWS-1252 and others) and stored again as UTF-8, undone where the
// evidence says so. Plain C++17, no R headers; the R entry point is
// r_fix_mojibake.cpp.
#ifndef LORVANE_MOJIBAKE_H
#define LORVANE_MOJIBAKE_H

#include <cstddef>
#include <memory>
#include <string>

#include "pace.h"

namespace lorvane {
namespace mojibake {

// What a first look at the bytes found.
enum class Scan {
    ascii,    // plain ASCII
    clean,    // valid UTF-8 with no pattern a wrong decode leaves
    suspect,  // valid UTF-8 holding such a pattern: repair() decides
    invalid   // not valid UTF-8
};

// One pass over the bytes: validates them as UTF-8 and looks for the
// sequences a wrong decode of UTF-8 produces (a charset's lead byte
// followed by its continuation bytes, read back through that charset).
Scan scan(const char* bytes, std::size_t length);

// scan() up to its verdict: for a suspect value it stops where the
// pattern is, with the bytes before `checked` found valid UTF-8 and the
// rest not looked at (repair_checked() checks them as it decodes them);
// for any other verdict `checked` is `length`.
Scan first_look(const char* bytes, std::size_t length, std::size_t& checked);

// scan() == Scan::suspect.
bool may_hold(const char* bytes, std::size_t length);

// The pace of a repair is told of the work as it goes (characters read,
// some thousands at a time): on R's thread it may throw (the repair owns
// nothing that is not freed), on a worker it may say to stop.
using lorvane::Pace;

// The buffers repair() works in, kept from value to value by a caller that
// repairs many (one per thread), so that a value allocates only where it
// is longer than those before it. They hold memory in proportion to the
// longest value until destroyed.
class Workspace {
public:
    struct Buffers;
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    Buffers& buffers() { return *buffers_; }

private:
    std::unique_ptr<Buffers> buffers_;
};

// Repairs the mojibake in valid UTF-8 bytes. Returns true and sets `out`
// to the repaired UTF-8 only when it changed something; returns false and
// leaves `out` unspecified otherwise (also for invalid UTF-8, and when
// `pace` said to stop). Time and memory are linear in `length`. Without a
// `workspace` the call makes its own. With `valid` (the caller's scan()
// found the bytes valid UTF-8) they are not checked again.
bool repair(const char* bytes, std::size_t length, std::string& out, Pace* pace = nullptr,
            Workspace* workspace = nullptr, bool valid = false);

// What repair_checked() made of a value.
enum class Repaired { unchanged, changed, invalid };

// repair() of bytes whose first `checked` are known to be valid UTF-8
// (first_look()'s), the rest checked as they are decoded: `invalid` when
// they are not valid UTF-8, `changed` with the repair in `out`, else
// `unchanged` (also when `pace` said to stop).
Repaired repair_checked(const char* bytes, std::size_t length, std::size_t checked, std::string& out,
                        Pace* pace, Workspace& workspace);

// Number of single-byte charsets whose wrong decoding is undone, and their
// names, in the order they are preferred on a tie.
int charset_count();
const char* charset_name(int index);

} // namespace mojibake
} // namespace lorvane

#endif
