#include "pending_output.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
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

constexpr const char* PendingOutput::kMarker;
constexpr std::size_t OutputBatch::kMostFiles;
constexpr std::uint64_t OutputBatch::kMostBytes;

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

// The longest file name the folder takes.
std::size_t longest_name(const std::string& folder) {
#if !defined(_WIN32) && defined(_PC_NAME_MAX)
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (most > 0) return static_cast<std::size_t>(most);
#else
    (void)folder;
#endif
    return 255;
}

// ---- SIGTERM: the temporaries being written, removed by the handler ----
//
// Fixed storage, so that the handler only reads memory that stays; a slot
// is written while free (state 0 -> 1), then shown to the handler (2).
// Enough for the batches of a call's workers (see OutputBatch), each a
// page of memory only once used.
constexpr int kGuardSlots = 1024;
constexpr std::size_t kGuardPath = 4096;
char guarded_paths[kGuardSlots][kGuardPath];
std::atomic<int> guarded_state[kGuardSlots];

int guard_path(const std::string& path) {
    if (path.size() >= kGuardPath) return -1;
    for (int k = 0; k < kGuardSlots; ++k) {
        int expected = 0;
        if (guarded_state[k].compare_exchange_strong(expected, 1)) {
            std::memcpy(guarded_paths[k], path.c_str(), path.size() + 1);
            guarded_state[k].store(2);
            return k;
        }
    }
    return -1; // not guarded: a SIGTERM would leave this one behind
}

void unguard_path(int slot) {
    if (slot >= 0) guarded_state[slot].store(0);
}

#ifndef _WIN32
struct sigaction previous_term;
struct sigaction previous_xfsz;
bool guarding = false; // R's thread only

extern "C" void remove_temporaries_on_term(int signal_number) {
    for (int k = 0; k < kGuardSlots; ++k) {
        if (guarded_state[k].load() == 2) ::unlink(guarded_paths[k]);
    }
    // The signal's usual course: the disposition found before the call,
    // delivered again once this handler returns.
    ::sigaction(SIGTERM, &previous_term, nullptr);
    ::raise(signal_number);
}
#endif

// Puts `from` at `to` unless something (a dangling symbolic link too) is
// there: 0, or -1 with errno (EEXIST when something is there).
int rename_without_replacing(const char* from, const char* to) {
#if defined(_WIN32)
    // rename() on Windows never replaces an existing file.
    return std::rename(from, to);
#else
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EPERM) return -1;
#elif defined(__APPLE__) && defined(RENAME_EXCL)
    if (::renamex_np(from, to, RENAME_EXCL) == 0) return 0;
    if (errno != EINVAL && errno != ENOTSUP) return -1;
#endif
    // A hard link fails when anything is at `to`; the temporary's name is
    // then dropped.
    if (::link(from, to) == 0) {
        ::unlink(from);
        return 0;
    }
    if (errno == EEXIST) return -1;
    // A file system without hard links: claim the name with an exclusive
    // create (which also fails on a symbolic link), then rename over the
    // claim, which is this call's own empty file.
    const int claim = ::open(to, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (claim < 0) return -1;
    ::close(claim);
    if (::rename(from, to) != 0) {
        const int saved = errno;
        ::unlink(to);
        errno = saved;
        return -1;
    }
    return 0;
#endif
}

} // namespace

std::string PendingOutput::temporary_pattern(const std::string& output) {
    const std::string folder = folder_of(output);
    std::string base = base_of(output);
    const std::size_t added = 1 + std::strlen(kMarker) + 6;
    const std::size_t most = longest_name(folder);
    if (base.size() + added > most && most > added) {
        // Shortened at a character's start, so the name stays valid UTF-8.
        std::size_t keep = most - added;
        while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
        base.resize(keep);
    }
    return folder + "/." + base + kMarker + "XXXXXX";
}

PendingOutput::PendingOutput(const std::string& output, bool replace)
    : output_(output), replace_(replace) {
    const std::string pattern = temporary_pattern(output);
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
    guard_slot_ = guard_path(temporary_);
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        problem_ = std::strerror(errno);
        close_file(fd);
        discard();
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
        unguard_path(guard_slot_);
        guard_slot_ = -1;
        temporary_.clear();
    }
}

bool PendingOutput::write(const char* bytes, std::size_t length) {
    if (!ok()) return false;
    if (length != 0 && std::fwrite(bytes, 1, length, file_) != length) {
        problem_ = std::string("cannot write the output: ") + std::strerror(errno);
        return false;
    }
    size_ += length;
    return true;
}

bool PendingOutput::commit(unsigned new_mode) {
    return finish(new_mode, true) && place();
}

std::string PendingOutput::folder() const { return folder_of(output_); }

void PendingOutput::guard() {
    if (guard_slot_ < 0 && !temporary_.empty()) guard_slot_ = guard_path(temporary_);
}

bool PendingOutput::finish(unsigned new_mode, bool sync) {
    if (!ok()) return false;
    if (std::fflush(file_) != 0) {
        problem_ = std::string("cannot write the output: ") + std::strerror(errno);
        return false;
    }
#ifndef _WIN32
    // The permissions of the file replaced, or those given for a new file.
    struct stat existing;
    mode_t mode = static_cast<mode_t>(new_mode & 0777);
    if (replace_ && ::stat(output_.c_str(), &existing) == 0) mode = existing.st_mode & 07777;
    ::fchmod(::fileno(file_), mode);
    if (sync && ::fsync(::fileno(file_)) != 0 && errno != EINVAL) {
        problem_ = std::string("cannot write the output: ") + std::strerror(errno);
        return false;
    }
#else
    (void)new_mode;
    (void)sync;
#endif
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        problem_ = std::string("cannot write the output: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool PendingOutput::place() {
    if (!ok() || file_ != nullptr || temporary_.empty()) return false;
    if (!replace_) {
        if (rename_without_replacing(temporary_.c_str(), output_.c_str()) != 0) {
            problem_ = errno == EEXIST
                ? "'" + output_ + "' exists already (it appeared during the conversion) "
                  "and was left as it was"
                : std::string("cannot put the output in place: ") + std::strerror(errno);
            return false;
        }
    } else {
#ifdef _WIN32
        std::remove(output_.c_str());
#endif
        if (std::rename(temporary_.c_str(), output_.c_str()) != 0) {
            problem_ = std::string("cannot put the output in place: ") + std::strerror(errno);
            return false;
        }
    }
    unguard_path(guard_slot_);
    guard_slot_ = -1;
    committed_ = true;
    return true;
}

void OutputBatch::add(std::unique_ptr<PendingOutput> output, std::string* problem) {
    bytes_ += output->size();
    items_.push_back(Item{std::move(output), problem});
}

namespace {

#if defined(__linux__)
// syncfs() of the file system `folder` is on: "" or why it failed. It
// reports a write that failed on that file system since the folder was
// opened (Linux 5.8 on).
std::string sync_file_system(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string problem;
    if (fd < 0 || ::syncfs(fd) != 0) {
        problem = std::string("cannot write the output: ") + std::strerror(errno);
    }
    if (fd >= 0) ::close(fd);
    return problem;
}
#endif

} // namespace

void OutputBatch::flush() {
    std::vector<Item> items;
    items.swap(items_);
    bytes_ = 0;
#if defined(__linux__)
    // One syncfs() per file system, the first output's folder standing for
    // the others on the same device; a failure fails every output of the
    // batch there. Once they are in place, a second one makes their names
    // durable too, so that an output found after the call is on disk.
    struct Device {
        dev_t device;
        std::string folder;
        std::string problem;
    };
    std::vector<Device> devices;
    for (Item& item : items) {
        const std::string folder = item.output->folder();
        struct stat about;
        if (::stat(folder.c_str(), &about) != 0) {
            *item.problem = std::string("cannot write the output: ") + std::strerror(errno);
            continue;
        }
        std::size_t at = 0;
        while (at < devices.size() && devices[at].device != about.st_dev) ++at;
        if (at == devices.size()) {
            devices.push_back(Device{about.st_dev, folder, sync_file_system(folder)});
        }
        if (!devices[at].problem.empty()) *item.problem = devices[at].problem;
    }
#elif !defined(_WIN32)
    for (Item& item : items) {
        const int fd = ::open(item.output->temporary_name().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
            *item.problem = std::string("cannot write the output: ") + std::strerror(errno);
        }
        if (fd >= 0) ::close(fd);
    }
#endif
    // A temporary whose sync failed is removed with its item.
    bool placed = false;
    for (Item& item : items) {
        if (!item.problem->empty()) continue;
        if (item.output->place()) {
            placed = true;
        } else {
            *item.problem = item.output->problem();
        }
    }
#if defined(__linux__)
    if (placed) {
        for (const Device& device : devices) {
            if (device.problem.empty()) sync_file_system(device.folder);
        }
    }
#else
    (void)placed;
#endif
}

OutputSignalsGuard::OutputSignalsGuard() {
#ifndef _WIN32
    if (guarding) return;
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGXFSZ, &ignore, &previous_xfsz) != 0) return;
    if (::sigaction(SIGTERM, nullptr, &previous_term) == 0 &&
        previous_term.sa_handler != SIG_IGN) {
        struct sigaction term;
        std::memset(&term, 0, sizeof term);
        term.sa_handler = &remove_temporaries_on_term;
        sigemptyset(&term.sa_mask);
        ::sigaction(SIGTERM, &term, nullptr);
    }
    guarding = true;
    active_ = true;
#endif
}

OutputSignalsGuard::~OutputSignalsGuard() {
#ifndef _WIN32
    if (!active_) return;
    ::sigaction(SIGTERM, &previous_term, nullptr);
    ::sigaction(SIGXFSZ, &previous_xfsz, nullptr);
    guarding = false;
#endif
}

unsigned process_umask() {
#ifdef _WIN32
    return 0;
#else
#if defined(__linux__)
    // Linux says it without changing it.
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                found = true;
                break;
            }
        }
        std::fclose(status);
        if (found) return mask;
    }
#endif
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<unsigned>(mask);
#endif
}

} // namespace lorvane
