#include "pending_output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifndef _WIN32
#include <unistd.h>
#define close_file ::close
#else
#include <io.h>
#define close_file ::_close
#endif

namespace lorvane {

namespace {

// The folder part of a path, "." for a bare name.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

PendingOutput::PendingOutput(const std::string& output) : output_(output) {
    std::string pattern = folder_of(output) + "/." + base_of(output) + ".lorvane-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
#ifndef _WIN32
    const int fd = ::mkstemp(name.data());
#else
    const int fd = ::_mktemp_s(name.data(), name.size()) == 0
                       ? ::_open(name.data(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, 0600)
                       : -1;
#endif
    if (fd < 0) {
        problem_ = std::string("cannot create a file in the output's folder: ") + std::strerror(errno);
        return;
    }
    temporary_ = name.data();
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        problem_ = std::strerror(errno);
        close_file(fd);
        std::remove(temporary_.c_str());
        temporary_.clear();
        return;
    }
    // Large writes, few system calls.
    std::setvbuf(file_, nullptr, _IOFBF, std::size_t(1) << 20);
}

PendingOutput::~PendingOutput() {
    if (!committed_) discard();
}

void PendingOutput::discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
        temporary_.clear();
    }
}

bool PendingOutput::write(const char* bytes, std::size_t length) {
    if (!ok()) return false;
    if (length != 0 && std::fwrite(bytes, 1, length, file_) != length) {
        problem_ = std::string("cannot write the output: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool PendingOutput::commit() {
    if (!ok()) return false;
    if (std::fflush(file_) != 0) {
        problem_ = std::string("cannot write the output: ") + std::strerror(errno);
        return false;
    }
#ifndef _WIN32
    // The permissions of the file replaced, or what a new file gets.
    struct stat existing;
    mode_t mode;
    if (::stat(output_.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(::fileno(file_), mode);
    if (::fsync(::fileno(file_)) != 0 && errno != EINVAL) {
        problem_ = std::string("cannot write the output: ") + std::strerror(errno);
        return false;
    }
#endif
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        problem_ = std::string("cannot write the output: ") + std::strerror(errno);
        return false;
    }
#ifdef _WIN32
    std::remove(output_.c_str());
#endif
    if (std::rename(temporary_.c_str(), output_.c_str()) != 0) {
        problem_ = std::string("cannot put the output in place: ") + std::strerror(errno);
        return false;
    }
    committed_ = true;
    return true;
}

} // namespace lorvane
