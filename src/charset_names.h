// The R strings for the charset names one call reports.
#ifndef LORVANE_CHARSET_NAMES_H
#define LORVANE_CHARSET_NAMES_H

#include <Rinternals.h>

#include <cstring>
#include <string>
#include <vector>

#include "r_calls.h"

namespace lorvane {

// Answers are a handful of short names, so each distinct name is turned
// into an R string once per call and reused. The R strings stay reachable
// because every one of them is stored in the result right after creation.
class CharsetNames {
public:
    CharsetNames() { entries_.reserve(64); }

    SEXP get(const char* name) {
        if (last_ != nullptr && std::strcmp(last_->name.c_str(), name) == 0)
            return last_->charsxp;
        for (Entry& entry : entries_) {
            if (std::strcmp(entry.name.c_str(), name) == 0) {
                last_ = &entry;
                return entry.charsxp;
            }
        }
        SEXP charsxp = make_string(name);
        entries_.push_back(Entry{name, charsxp});
        last_ = &entries_.back();
        return charsxp;
    }

private:
    struct Entry {
        std::string name;
        SEXP charsxp;
    };

    std::vector<Entry> entries_;
    Entry* last_ = nullptr;
};

} // namespace lorvane

#endif
