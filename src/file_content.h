// The content of one file, read into memory for judging: the same steps on
// R's thread and on a worker thread, which differ only in what they do
// between reads (spend the interrupt budget, or look whether to stop).
#ifndef LORVANE_FILE_CONTENT_H
#define LORVANE_FILE_CONTENT_H

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>

#include "byte_buffer.h"
#include "charset_codes.h"
#include "file_bytes.h"
#include "judge.h"

namespace lorvane {

// Bytes read at a time from a file: enough to keep system calls few, small
// enough to look at Ctrl-C often.
constexpr std::size_t kFileReadBytes = std::size_t(1) << 22;
// The first buffer for a file of unknown size (compressed, or not regular).
constexpr std::size_t kFirstFileBuffer = std::size_t(1) << 16;

// The bytes of content to judge for `bytes` as R gives it (Inf for all):
// never more than the detector can count.
inline std::size_t content_limit(double bytes) {
    if (!(bytes < double(Judge::kLargestPiece))) return Judge::kLargestPiece;
    return static_cast<std::size_t>(bytes);
}

// Reads up to `limit` bytes of the file's content into `buffer`; returns
// why it could not, or "". pause(bytes read) runs after every read (0 while
// a pipe has nothing yet) and returns false to give up.
template <typename Pause>
std::string read_content(FileBytes& file, std::size_t limit, ByteBuffer& buffer,
                         Pause& pause) {
    // The first read tells a compressed file, whose size on disk says
    // nothing of its content.
    std::size_t first = kFirstFileBuffer;
    if (file.regular() && file.disk_size() < limit)
        first = static_cast<std::size_t>(file.disk_size()) + 1;
    first = std::min(first, limit);
    if (!buffer.reserve(std::max<std::size_t>(first, 1))) return "too large to hold in memory";
    while (buffer.size() < limit) {
        if (!buffer.make_room(std::min(kFileReadBytes, limit - buffer.size()), limit))
            return "too large to hold in memory (" +
                   std::to_string(static_cast<unsigned long long>(buffer.size())) +
                   " bytes read)";
        const std::size_t room =
            std::min(buffer.capacity() - buffer.size(), limit - buffer.size());
        std::size_t got = 0;
        const FileBytes::Status status =
            file.read(buffer.data() + buffer.size(), std::min(room, kFileReadBytes), got);
        buffer.grow(got);
        switch (status) {
        case FileBytes::Status::data:
        case FileBytes::Status::waiting:
            if (!pause(got)) return "stopped";
            break;
        case FileBytes::Status::end:
            return std::string();
        case FileBytes::Status::failed:
            return file.problem();
        }
    }
    return std::string();
}

// The charset of the file at `path` (a native path), judged on its first
// `limit` bytes of content; `whole` when all of it was asked for. Returns
// "" and sets `code` and `judged` (the bytes judged), or why the file could
// not be judged.
template <typename Pause>
std::string judge_file(const char* path, std::size_t limit, bool whole, Judge& judge,
                       Pause& pause, Charset& code, std::size_t& judged) {
    std::string problem;
    std::unique_ptr<FileBytes> file = FileBytes::open(path, problem);
    if (!file) return problem;
    if (whole && !file->regular()) return "not a regular file; give `bytes` to read part of it";
    ByteBuffer content;
    try {
        problem = read_content(*file, limit, content, pause);
    } catch (const std::bad_alloc&) {
        problem = "too large to hold in memory";
    }
    if (!problem.empty()) return problem;
    code = judge.bytes(content.data(), content.size());
    judged = content.size();
    return std::string();
}

} // namespace lorvane

#endif
