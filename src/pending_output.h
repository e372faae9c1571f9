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
#include <cstdio>
#include <string>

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
    std::string problem_;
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
