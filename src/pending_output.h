// A file written under a temporary name in its folder and put in place
// only once it is complete: until then, and on every other way out (a
// failure, an interrupt, an error, SIGTERM while a call guards it), the
// temporary file is removed and an existing file of the final name is left
// as it was.
//
// The temporary is named ".NAME.lorvane-tmp-XXXXXX" beside the output NAME
// (NAME shortened when the whole would pass the file system's longest name),
// so that one left by a process killed outright (kill -9) can be found.
#ifndef LORVANE_PENDING_OUTPUT_H
#define LORVANE_PENDING_OUTPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace lorvane {

class PendingOutput {
public:
    // What the temporary's name adds around the output's name.
    static constexpr const char* kMarker = ".lorvane-tmp-";

    // Creates the temporary file beside `output`; on failure, problem()
    // says why and every other call does nothing. With `replace` false,
    // commit() never replaces anything found at `output` by then.
    PendingOutput(const std::string& output, bool replace);
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    // Appends bytes; false (and problem()) when they cannot be written.
    bool write(const char* bytes, std::size_t length);

    // Writes everything out and puts the file in place, with the
    // permissions of the file it replaces, or `new_mode` for a new file;
    // false (and problem()) when that fails.
    bool commit(unsigned new_mode);

    // commit() in two steps, for outputs made durable together (see
    // OutputBatch): finish() writes everything out, sets the permissions
    // and closes the temporary, syncing it to disk first only when `sync`
    // is true; place() then puts it in place. Each is false (and
    // problem()) when it fails; the temporary is removed on every way out
    // but a place() that succeeded.
    bool finish(unsigned new_mode, bool sync);
    bool place();

    // The temporary's name ("" once removed or put in place).
    const std::string& temporary_name() const { return temporary_; }

    // Bytes written so far, and the output's folder.
    std::uint64_t size() const { return size_; }
    std::string folder() const;

    // Whether a SIGTERM would remove the temporary (there are a fixed
    // number of places to note them in); guard() tries again.
    bool guarded() const { return guard_slot_ >= 0 || temporary_.empty(); }
    void guard();

    // The temporary's name for `output` (its pattern, with the X's).
    static std::string temporary_pattern(const std::string& output);

private:
    void discard();

    std::string output_;
    bool replace_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    int guard_slot_ = -1;
    bool committed_ = false;
    std::uint64_t size_ = 0;
    std::string problem_;
};

// Outputs written whole and closed under their temporary names, made
// durable together and then put in place: one sync for many small files
// instead of one fsync each. On Linux, syncfs() of each file system the
// outputs are on (one call writes out all their data and names at once);
// elsewhere, fsync() of each. A batch destroyed before flush() (an error,
// Ctrl-C) removes its temporaries and puts nothing in place.
class OutputBatch {
public:
    // A batch is flushed once it holds this many files or bytes.
    static constexpr std::size_t kMostFiles = 256;
    static constexpr std::uint64_t kMostBytes = std::uint64_t(64) << 20;

    OutputBatch() = default;
    OutputBatch(const OutputBatch&) = delete;
    OutputBatch& operator=(const OutputBatch&) = delete;

    // Takes an output that finish()ed without syncing; once flushed, a
    // failure to sync it or put it in place is written to `*problem`.
    void add(std::unique_ptr<PendingOutput> output, std::string* problem);

    bool empty() const { return items_.empty(); }
    bool full() const { return items_.size() >= kMostFiles || bytes_ >= kMostBytes; }

    // Syncs the outputs' file systems, then puts each output in place.
    void flush();

private:
    struct Item {
        std::unique_ptr<PendingOutput> output;
        std::string* problem;
    };
    std::vector<Item> items_;
    std::uint64_t bytes_ = 0;
};

// For the length of one call on R's thread: SIGXFSZ ignored, so that a
// write past the file size limit (ulimit -f) fails with EFBIG and the call
// ends with the temporary removed, instead of the process dying; and a
// SIGTERM handler that removes the temporaries being written before the
// signal takes its usual course. The dispositions found are put back at
// the end. Signal dispositions belong to the process: only R's thread makes
// one, never nested calls of their own (an inner one does nothing).
class OutputSignalsGuard {
public:
    OutputSignalsGuard();
    ~OutputSignalsGuard();
    OutputSignalsGuard(const OutputSignalsGuard&) = delete;
    OutputSignalsGuard& operator=(const OutputSignalsGuard&) = delete;

private:
    bool active_ = false;
};

// The process's umask. Read once per call on R's thread before any worker
// starts: where the system offers no other way, reading it sets it for a
// moment, which no other thread may see.
unsigned process_umask();

} // namespace lorvane

#endif
