#include "utf8_converter.h"

#include "utf8_check.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace lorvane {

namespace {

// iconv() takes its input as char** on glibc and as const char** where
// ICONV_CONST says so (libiconv); this adapts to either.
template <typename In>
std::size_t call_iconv(std::size_t (*convert)(iconv_t, In, std::size_t*, char**, std::size_t*),
                       void* cd, const char** in, std::size_t* in_left, char** out,
                       std::size_t* out_left) {
    return convert(static_cast<iconv_t>(cd), const_cast<In>(in), in_left, out, out_left);
}

std::size_t run_iconv(void* cd, const char** in, std::size_t* in_left, char** out,
                      std::size_t* out_left) {
    return call_iconv(&iconv, cd, in, in_left, out, out_left);
}

void* open_iconv(const char* from) {
    iconv_t cd = iconv_open("UTF-8", from);
    return cd == reinterpret_cast<iconv_t>(-1) ? nullptr : static_cast<void*>(cd);
}

// glibc's multi-byte converters that keep no state between characters,
// by the names the package opens them with: each character is read from
// its own bytes, so a flush emits nothing and a reset changes nothing.
// (BIG5-HKSCS, EUC-JISX0213 and SHIFT_JISX0213 compose characters and
// keep state; they are not here.)
bool keeps_no_state(const std::string& upper) {
    static const char* const kNames[] = {"CP932", "WINDOWS-31J", "SHIFT_JIS", "SJIS",
                                         "CP950", "BIG5", "CP949", "UHC", "EUC-KR",
                                         "GB18030", "CP936", "GBK", "GB2312", "EUC-CN",
                                         "EUC-JP", "EUC-TW"};
    for (const char* known : kNames)
        if (upper == known) return true;
    return false;
}

bool starts_with(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace

int code_unit_size(const std::string& charset) {
    std::string name(charset);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (starts_with(name, "UTF-16") || starts_with(name, "UTF16") ||
        starts_with(name, "UCS-2") || starts_with(name, "UCS2"))
        return 2;
    if (starts_with(name, "UTF-32") || starts_with(name, "UTF32") ||
        starts_with(name, "UCS-4") || starts_with(name, "UCS4"))
        return 4;
    return 1;
}

std::unique_ptr<Utf8Converter> Utf8Converter::open(const std::string& converter,
                                                   bool hz, int unit_size) {
    // glibc's converter from UTF-8 lets through 5- and 6-byte forms and
    // other bytes that are no UTF-8, so UTF-8 is checked here instead.
    std::string name(converter);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!hz && (name == "UTF-8" || name == "UTF8"))
        return std::unique_ptr<Utf8Converter>(new Utf8Converter(nullptr, converter, false, 1));
    void* cd = open_iconv(converter.c_str());
    if (cd == nullptr) return nullptr;
    return std::unique_ptr<Utf8Converter>(new Utf8Converter(cd, converter, hz, unit_size));
}

Utf8Converter::Utf8Converter(void* cd, const std::string& converter, bool hz,
                             int unit_size)
    : cd_(cd), name_(converter), hz_(hz), unit_size_(unit_size) {
    if (unit_size > 1) {
        std::string upper(converter);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::size_t n = upper.size();
        const bool ordered = n >= 2 && (upper.compare(n - 2, 2, "LE") == 0 ||
                                        upper.compare(n - 2, 2, "BE") == 0);
        reopen_ = !ordered;
    }
    if (cd_ != nullptr && unit_size == 1 && !hz) {
        std::string upper(converter);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        stateless_ = keeps_no_state(upper);
    }
    if (cd_ != nullptr && unit_size == 1) {
        const char probe[] = "\xA2\xE8R";
        const char* next = probe;
        std::size_t left = 3;
        char out[16];
        char* to = out;
        std::size_t room = sizeof out;
        const std::size_t status = run_iconv(cd_, &next, &left, &to, &room);
        blames_after_a2e8_ = status == static_cast<std::size_t>(-1) && errno == EILSEQ &&
                             left == 1 && to == out;
        run_iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
}

Utf8Converter::~Utf8Converter() {
    if (cd_ != nullptr) iconv_close(static_cast<iconv_t>(cd_));
}

void Utf8Converter::end_text() {
    if (reopen_ && in_text_) {
        void* fresh = open_iconv(name_.c_str());
        // It opened before, so only a lack of memory can stop it now.
        if (fresh == nullptr) throw std::bad_alloc();
        iconv_close(static_cast<iconv_t>(cd_));
        cd_ = fresh;
    } else if (cd_ != nullptr && !flushed_ && !stateless_) {
        run_iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    flushed_ = false;
    hz_decoder_.reset();
    pending_.clear();
    consumed_ = 0;
    produced_ = 0;
    in_text_ = false;
}

void Utf8Converter::reset() {
    end_text();
    substituted_ = 0;
    first_invalid_ = UINT64_MAX;
    dropped_end_ = false;
}

void Utf8Converter::invalid_at(std::uint64_t offset) {
    if (first_invalid_ == UINT64_MAX) first_invalid_ = offset;
}

Utf8Converter::Status Utf8Converter::write(const char* in, std::size_t length,
                                           bool last,
                                           const Substitution& substitution,
                                           std::string& out) {
    if (!in_text_) {
        substituted_ = 0;
        first_invalid_ = UINT64_MAX;
        dropped_end_ = false;
        in_text_ = true;
    }
    if (!hz_) return convert(in, length, last, substitution, out);
    hz_bytes_.clear();
    if (!hz_decoder_.decode(in, length, last, substitution.enabled(), hz_bytes_)) {
        invalid_at(consumed_);
        return Status::invalid;
    }
    return convert(hz_bytes_.data(), hz_bytes_.size(), last, substitution, out);
}

Utf8Converter::Status Utf8Converter::convert(const char* in, std::size_t length,
                                             bool last,
                                             const Substitution& substitution,
                                             std::string& out) {
    // A character cut off at the end of the last piece goes first.
    if (!pending_.empty()) {
        joined_.assign(pending_);
        joined_.append(in, length);
        pending_.clear();
        in = joined_.data();
        length = joined_.size();
    }
    const char* next = in;
    std::size_t left = length;
    while (left > 0) {
        const char* call_start = next;
        std::size_t status;
        int error;
        std::size_t made;
        if (cd_ == nullptr) {
            // UTF-8 already: the valid stretch is copied as it is.
            bool cut = false;
            made = valid_utf8_prefix(reinterpret_cast<const unsigned char*>(next), left, cut);
            out.append(next, made);
            next += made;
            left -= made;
            status = left == 0 ? 0 : static_cast<std::size_t>(-1);
            error = cut ? EINVAL : EILSEQ;
        } else {
            char* to = buffer_;
            std::size_t to_left = sizeof buffer_;
            status = run_iconv(cd_, &next, &left, &to, &to_left);
            // Kept before anything else can set it (appending may allocate).
            error = errno;
            made = sizeof buffer_ - to_left;
            out.append(buffer_, made);
        }
        produced_ += made;
        if (produced_ > most_output_) return Status::too_long;
        if (status != static_cast<std::size_t>(-1) || error == E2BIG) continue;
        if (error == EINVAL && !last) {
            // Incomplete at the end of this piece: the next one finishes it.
            pending_.assign(next, left);
            break;
        }
        if (error == EINVAL && unit_size_ > 1) {
            // UTF-16 or UTF-32 text cut inside a code unit or a surrogate
            // pair: what is whole has been converted.
            dropped_end_ = true;
            break;
        }
        // EILSEQ, or a byte-oriented text ending inside a character: the
        // bytes at `bad` are replaced, then `skip` bytes from `next` passed.
        const char* bad = next;
        std::size_t count = std::min(left, static_cast<std::size_t>(unit_size_));
        std::size_t skip = count;
        if (error == EILSEQ && blames_after_a2e8_ && took_a2e8(call_start, next)) {
            bad = next - 2;
            count = 2;
            skip = 0;
        }
        invalid_at(consumed_ + static_cast<std::uint64_t>(bad - in));
        if (!substitution.enabled()) return Status::invalid;
        const std::size_t before = out.size();
        if (substitution.mode == Substitution::Mode::hex) {
            for (std::size_t k = 0; k < count; ++k) {
                char code[8];
                std::snprintf(code, sizeof code, "<%02x>",
                              static_cast<unsigned>(static_cast<unsigned char>(bad[k])));
                out += code;
            }
        } else {
            out += substitution.text;
        }
        produced_ += out.size() - before;
        substituted_ += count;
        next += skip;
        left -= skip;
    }
    consumed_ += length - pending_.size();
    if (!last) return Status::ok;
    const Status flushed = flush(out);
    end_text();
    return flushed;
}

// Whether the converter, stopping at `next` in a call that began at the
// character boundary `start`, took the pair A2 E8 just before it as one
// invalid character: then converting [start, next) alone ends on that
// pair's error with nothing left over. (Bytes A2 E8 may also be the end of
// one character and the start of another.)
bool Utf8Converter::took_a2e8(const char* start, const char* next) {
    if (next - start < 2 || static_cast<unsigned char>(next[-2]) != 0xA2 ||
        static_cast<unsigned char>(next[-1]) != 0xE8)
        return false;
    void* probe = open_iconv(name_.c_str());
    if (probe == nullptr) return false;
    const char* from = start;
    std::size_t left = static_cast<std::size_t>(next - start);
    bool took = false;
    for (;;) {
        char* to = buffer_;
        std::size_t room = sizeof buffer_;
        const std::size_t status = run_iconv(probe, &from, &left, &to, &room);
        if (status != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        took = errno == EILSEQ && left == 0;
        break;
    }
    iconv_close(static_cast<iconv_t>(probe));
    return took;
}

// Writes out what the converter still holds (a letter a composing
// converter keeps back for the marks that may follow it).
Utf8Converter::Status Utf8Converter::flush(std::string& out) {
    if (cd_ == nullptr || stateless_) return Status::ok;
    for (;;) {
        char buffer[64];
        char* to = buffer;
        std::size_t to_left = sizeof buffer;
        const std::size_t status = run_iconv(cd_, nullptr, nullptr, &to, &to_left);
        const int error = errno;
        // A flush that went through left the converter in its initial state.
        if (status != static_cast<std::size_t>(-1)) flushed_ = true;
        out.append(buffer, sizeof buffer - to_left);
        produced_ += sizeof buffer - to_left;
        if (produced_ > most_output_) return Status::too_long;
        if (status != static_cast<std::size_t>(-1) || error != E2BIG) return Status::ok;
    }
}

} // namespace lorvane
