#include "charset_codes.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <string>

namespace lorvane {

namespace {

std::mutex names_lock;

// A deque never moves what it holds, so a name's characters stay put.
std::deque<std::string>& names() {
    static std::deque<std::string> all(1, std::string());
    return all;
}

} // namespace

Charset charset_code(const char* name) {
    std::lock_guard<std::mutex> hold(names_lock);
    std::deque<std::string>& all = names();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (std::strcmp(all[i].c_str(), name) == 0) return static_cast<Charset>(i);
    }
    all.emplace_back(name);
    return static_cast<Charset>(all.size() - 1);
}

const char* charset_name(Charset code) {
    std::lock_guard<std::mutex> hold(names_lock);
    return names()[static_cast<std::size_t>(code)].c_str();
}

} // namespace lorvane
