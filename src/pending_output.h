// A file written under a temporary name in its folder and renamed into
// place only once it is complete: until then, and on every other way out
// (a failure, an interrupt, an error), the temporary file is removed and an
// existing file of the final name is left as it was.
#ifndef LORVANE_PENDING_OUTPUT_H
#define LORVANE_PENDING_OUTPUT_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace lorvane {

class PendingOutput {
public:
    // Creates the temporary file beside `output`; on failure, problem()
    // says why and every other call does nothing.
    explicit PendingOutput(const std::string& output);
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    // Appends bytes; false (and problem()) when they cannot be written.
    bool write(const char* bytes, std::size_t length);

    // Writes everything out and renames the file into place, with the
    // permissions of the file it replaces (or the usual ones for a new
    // file); false (and problem()) when that fails.
    bool commit();

private:
    void discard();

    std::string output_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
    std::string problem_;
};

} // namespace lorvane

#endif
