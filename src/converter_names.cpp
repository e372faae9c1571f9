#include "converter_names.h"

#include <iconv.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace lorvane {

namespace {

struct Mapping {
    const char* detected;
    const char* converters[5];
};

// Detected name (upper case) and the converters to try for it, with why:
// Windows' Shift_JIS (0x5C and 0x7E are "\" and "~", not yen and overline),
// Windows-874 (adds the bytes 0x80 to 0x9F that Thai text uses), Windows'
// Big5 and Unified Hangul Code (supersets), Windows-1252 and -1254 for text
// named Latin-1 and Latin-5 (which use 0x80 to 0x9F as Windows does), the
// spellings of glibc and macOS, and HZ decoded by the package into GB2312.
const Mapping kMappings[] = {
    {"SHIFT_JIS", {"CP932", "WINDOWS-31J", "SHIFT_JIS", nullptr}},
    {"TIS-620", {"CP874", "WINDOWS-874", "TIS-620", nullptr}},
    {"ISO-8859-11", {"CP874", "WINDOWS-874", "ISO-8859-11", nullptr}},
    {"BIG5", {"CP950", "BIG5", nullptr}},
    {"EUC-KR", {"CP949", "UHC", "EUC-KR", nullptr}},
    {"UHC", {"CP949", "UHC", nullptr}},
    {"ISO-8859-1", {"WINDOWS-1252", "CP1252", "ISO-8859-1", nullptr}},
    {"ISO-8859-9", {"WINDOWS-1254", "CP1254", "ISO-8859-9", nullptr}},
    {"MAC-CYRILLIC", {"MAC-CYRILLIC", "MACCYRILLIC", "x-mac-cyrillic", nullptr}},
    {"MAC-CENTRALEUROPE", {"MAC-CENTRALEUROPE", "MACCENTRALEUROPE", "x-mac-ce", nullptr}},
    {"GB18030", {"GB18030", "CP54936", nullptr}},
    {"HZ-GB-2312", {"GB18030", "CP54936", "CP936", "GB2312", nullptr}},
    {"ASCII", {"UTF-8", "UTF8", nullptr}},
};

std::string upper(const std::string& text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool accepts(const std::string& converter) {
    iconv_t cd = iconv_open("UTF-8", converter.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

// Names looked up this session. Users may pass any number of names, so the
// table is emptied when full rather than kept growing.
constexpr std::size_t kRemembered = 256;
std::mutex resolved_lock;
std::unordered_map<std::string, std::string>& resolved() {
    static std::unordered_map<std::string, std::string> table;
    return table;
}

} // namespace

std::vector<std::string> converter_aliases(const std::string& charset) {
    const std::string key = upper(charset);
    for (const Mapping& mapping : kMappings) {
        if (key == mapping.detected) {
            std::vector<std::string> out;
            for (const char* const* name = mapping.converters; *name != nullptr; ++name)
                out.emplace_back(*name);
            return out;
        }
    }
    std::vector<std::string> out(1, charset);
    if (key.compare(0, 8, "WINDOWS-") == 0) out.push_back("CP" + key.substr(8));
    return out;
}

std::string resolve_converter(const std::string& charset) {
    {
        std::lock_guard<std::mutex> hold(resolved_lock);
        const auto found = resolved().find(charset);
        if (found != resolved().end()) return found->second;
    }
    std::string converter;
    for (const std::string& alias : converter_aliases(charset)) {
        if (accepts(alias)) {
            converter = alias;
            break;
        }
    }
    std::lock_guard<std::mutex> hold(resolved_lock);
    if (resolved().size() >= kRemembered) resolved().clear();
    resolved().emplace(charset, converter);
    return converter;
}

bool is_hz(const std::string& charset) {
    return upper(charset) == "HZ-GB-2312";
}

CharsetConverter open_charset_converter(const std::string& charset) {
    CharsetConverter out;
    // "" would open the locale's converter: an empty name is no charset.
    if (charset.empty()) {
        out.failure = "no charset found";
        return out;
    }
    out.name = resolve_converter(charset);
    if (!out.name.empty()) {
        out.unit_size = code_unit_size(out.name);
        out.converter = Utf8Converter::open(out.name, is_hz(charset), out.unit_size);
    }
    if (!out.converter) out.failure = "no converter for " + charset;
    return out;
}

} // namespace lorvane
