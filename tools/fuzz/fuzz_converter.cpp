// The converter to UTF-8, with and without a substitution, for charsets of
// every kind (byte-oriented, multi-byte, stateful, UTF-16/32, HZ, UTF-8
// checked by the package): converting in one piece and in pieces cut where
// the input says gives the same bytes and the same verdict, and what it
// gives is valid UTF-8.
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "utf8_check.h"
#include "utf8_converter.h"

namespace {

struct Charset {
    const char* converter;
    bool hz;
};

const Charset kCharsets[] = {
    {"UTF-8", false},       {"WINDOWS-1252", false}, {"CP932", false},
    {"EUC-JP", false},      {"ISO-2022-JP", false},  {"GB18030", false},
    {"CP950", false},       {"CP949", false},        {"UTF-16", false},
    {"UTF-16LE", false},    {"UTF-32BE", false},     {"WINDOWS-1255", false},
    {"WINDOWS-1258", false}, {"GB18030", true},      {"KOI8-R", false},
    {"ISO-2022-KR", false},
};

enum class Verdict { ok, invalid, too_long };

Verdict run(lorvane::Utf8Converter& converter, const char* text, std::size_t size,
            const std::vector<std::size_t>& lengths,
            const lorvane::Substitution& substitution, std::string& out) {
    std::size_t done = 0;
    for (std::size_t length : lengths) {
        const bool last = done + length == size;
        const auto status = converter.write(text + done, length, last, substitution, out);
        if (status != lorvane::Utf8Converter::Status::ok) {
            converter.reset();
            return status == lorvane::Utf8Converter::Status::invalid ? Verdict::invalid
                                                                     : Verdict::too_long;
        }
        done += length;
    }
    if (lengths.empty()) converter.write(text, 0, true, substitution, out);
    return Verdict::ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* bytes, std::size_t size) {
    FuzzInput input{bytes, size};
    const Charset& charset = kCharsets[input.take() % (sizeof kCharsets / sizeof kCharsets[0])];
    const std::uint8_t mode = input.take();
    const std::uint8_t seed = input.take();
    lorvane::Substitution substitution;
    if (mode % 3 == 1) substitution.mode = lorvane::Substitution::Mode::hex;
    if (mode % 3 == 2) {
        substitution.mode = lorvane::Substitution::Mode::text;
        substitution.text = "\xEF\xBF\xBD";
    }
    const int unit = lorvane::code_unit_size(charset.converter);
    std::unique_ptr<lorvane::Utf8Converter> once =
        lorvane::Utf8Converter::open(charset.converter, charset.hz, unit);
    std::unique_ptr<lorvane::Utf8Converter> cut =
        lorvane::Utf8Converter::open(charset.converter, charset.hz, unit);
    if (!once || !cut) return 0;
    const char* text = reinterpret_cast<const char*>(input.data);
    std::string whole;
    std::string pieces;
    std::vector<std::size_t> all;
    if (input.size != 0) all.push_back(input.size);
    const Verdict a = run(*once, text, input.size, all, substitution, whole);
    const Verdict b = run(*cut, text, input.size, piece_lengths(input.size, seed),
                          substitution, pieces);
    if (a != b) std::abort();
    if (a == Verdict::ok && whole != pieces) std::abort();
    if (a == Verdict::ok &&
        !lorvane::is_valid_utf8(reinterpret_cast<const unsigned char*>(whole.data()), whole.size()))
        std::abort();
    if (substitution.enabled() && a == Verdict::invalid) std::abort();
    // A converter reused for a second text, as a call reuses it, gives
    // what a fresh one gives: nothing of the first text carries over.
    std::unique_ptr<lorvane::Utf8Converter> fresh =
        lorvane::Utf8Converter::open(charset.converter, charset.hz, unit);
    std::string again;
    std::string anew;
    const Verdict c = run(*once, "ok", 2, {2}, substitution, again);
    const Verdict d = run(*fresh, "ok", 2, {2}, substitution, anew);
    if (c != d || again != anew) std::abort();
    return 0;
}
