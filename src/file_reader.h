// Reads a file's content piece by piece, telling the pace of every read:
// the one reader of detectFileEncoding() and toUTF8File(), on R's thread
// and on a pool's workers alike. Uses no R API.
#ifndef LORVANE_FILE_READER_H
#define LORVANE_FILE_READER_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "file_bytes.h"
#include "pace.h"

namespace lorvane {

class FileReader {
public:
    // `disk_done`, when given, is kept at its value at the start plus the
    // bytes this reader has taken from disk (for a progress bar, which
    // another thread may read).
    FileReader(FileBytes& file, Pace& pace, std::atomic<std::uint64_t>* disk_done = nullptr)
        : file_(file), pace_(pace), disk_done_(disk_done),
          disk_start_(disk_done != nullptr ? disk_done->load(std::memory_order_relaxed) : 0) {}

    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Up to `room` bytes into `into`; 0 at the end, or when the file failed
    // or the pace said to stop (problem() then says why). A wait that
    // brought nothing (a slow pipe) is told to the pace and read again.
    std::size_t read(unsigned char* into, std::size_t room) {
        for (;;) {
            std::size_t got = 0;
            const FileBytes::Status status = file_.read(into, room, got);
            if (disk_done_ != nullptr)
                disk_done_->store(disk_start_ + file_.disk_read(), std::memory_order_relaxed);
            switch (status) {
            case FileBytes::Status::data:
            case FileBytes::Status::waiting:
                if (!pace_.read(got)) {
                    problem_ = "stopped";
                    return 0;
                }
                if (got != 0 || room == 0) return got;
                break;
            case FileBytes::Status::end:
                return 0;
            case FileBytes::Status::failed:
                problem_ = file_.problem();
                return 0;
            }
        }
    }

    // Why the last read returned 0, or "" at the end of the content.
    const std::string& problem() const { return problem_; }

private:
    FileBytes& file_;
    Pace& pace_;
    std::atomic<std::uint64_t>* const disk_done_;
    const std::uint64_t disk_start_;
    std::string problem_;
};

} // namespace lorvane

#endif
