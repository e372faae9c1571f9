// Small whole numbers for charset names. Answers travel as codes, which
// any thread may take, and become R strings on R's thread only.
#ifndef LORVANE_CHARSET_CODES_H
#define LORVANE_CHARSET_CODES_H

namespace lorvane {

typedef int Charset;

// "": the detector named no charset.
constexpr Charset kNoCharset = 0;

// The code of a name reported by the detector or the Unicode layout
// check, the same for the whole session. Thread-safe. Names given by
// users never come here: these are the detector's few dozen.
Charset charset_code(const char* name);

// The name of a code; valid for the whole session.
const char* charset_name(Charset code);

} // namespace lorvane

#endif
