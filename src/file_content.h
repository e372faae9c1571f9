// The content of one file, read into memory for judging: the same steps on
// R's thread and on a worker thread, told to the caller's pace after every
// read (see file_reader.h).
#ifndef LORVANE_FILE_CONTENT_H
#define LORVANE_FILE_CONTENT_H

#include <uchardet.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "byte_buffer.h"
#include "charset_codes.h"
#include "file_bytes.h"
#include "file_reader.h"
#include "file_stretch.h"
#include "detector.h"
#include "pace.h"

namespace lorvane {

// Bytes read at a time from a file: enough to keep system calls few, small
// enough to look at Ctrl-C often.
constexpr std::size_t kFileReadBytes = std::size_t(1) << 22;
// The first buffer for a file of unknown size (compressed, or not regular).
constexpr std::size_t kFirstFileBuffer = std::size_t(1) << 16;

// The bytes of content to judge for `bytes` as R gives it (Inf for all):
// never more than the detector can count.
inline std::size_t content_limit(double bytes) {
    if (!(bytes < double(Detector::kLargestPiece))) return Detector::kLargestPiece;
    return static_cast<std::size_t>(bytes);
}

// Reads up to `limit` bytes of the file's content into `buffer`; returns
// why it could not, or "". The pace is told of every read (a wait while a
// pipe has nothing yet) and may say to give up.
inline std::string read_content(FileBytes& file, std::size_t limit, ByteBuffer& buffer,
                                Pace& pace) {
    // The first read tells a compressed file, whose size on disk says
    // nothing of its content.
    std::size_t first = kFirstFileBuffer;
    if (file.regular() && file.disk_size() < limit)
        first = static_cast<std::size_t>(file.disk_size()) + 1;
    first = std::min(first, limit);
    if (!buffer.reserve(std::max<std::size_t>(first, 1))) return "too large to hold in memory";
    FileReader reader(file, pace);
    while (buffer.size() < limit) {
        if (!buffer.make_room(std::min(kFileReadBytes, limit - buffer.size()), limit))
            return "too large to hold in memory (" +
                   std::to_string(static_cast<unsigned long long>(buffer.size())) +
                   " bytes read)";
        const std::size_t room =
            std::min(buffer.capacity() - buffer.size(), limit - buffer.size());
        const std::size_t got =
            reader.read(buffer.data() + buffer.size(), std::min(room, kFileReadBytes));
        if (got == 0) return reader.problem();
        buffer.grow(got);
    }
    return std::string();
}

// What a file is judged on: its first `limit` bytes of content, all of it,
// or the stretch that decides its charset (see file_stretch.h).
enum class FileWindow { first, whole, stretch };

// The window for `bytes` as R gives it: NULL (`stretch`) for the stretch
// that decides the charset, Inf for the whole content, else the first
// `wanted` bytes.
inline FileWindow file_window(bool stretch, double wanted) {
    if (stretch) return FileWindow::stretch;
    return std::isfinite(wanted) ? FileWindow::first : FileWindow::whole;
}

// Bytes of a stretch fed to the detector at a time after the first piece:
// of the sizes measured, the one that judged fastest.
constexpr std::size_t kStretchPiece = 4096;

// The judge of one thread's files. It feeds a stretch in pieces of about
// kStretchPiece: fed so, the detector drops the probers that the first
// pieces rule out and stops once one prober is sure, so a stretch costs a
// fraction of one feed of it. The cuts are the Detector's own (the first piece
// runs past the first byte that starts the probers), so the answers are
// those of a feed of the whole, and the name always reads the bytes.
class FileDetector {
public:
    FileDetector() {
        judge.feed_in_pieces(nullptr, kStretchPiece);
        judge.allow_cut_end();
    }
    FileDetector(const FileDetector&) = delete;
    FileDetector& operator=(const FileDetector&) = delete;

    // `pace` is told of each piece (Ctrl-C and time limits on R's thread).
    void feed_in_pieces(Pace* pace) { judge.feed_in_pieces(pace, kStretchPiece); }

    // The name for a stretch of content, as judge.bytes() names it.
    Charset stretch(const unsigned char* bytes, std::size_t length) {
        return judge.bytes(bytes, length);
    }

    Detector judge;
};

// The charset of the file at `path` (a native path), judged on what
// `window` says (`limit` bounds the first bytes, and the stretch past the
// first byte that is not plain ASCII). Returns "" and sets `code` and
// `judged` (the bytes judged), or why the file could not be judged.
inline std::string judge_file(const char* path, std::size_t limit, FileWindow window,
                              FileDetector& judges, Pace& pace, Charset& code,
                              std::size_t& judged) {
    std::string problem;
    std::unique_ptr<FileBytes> file = FileBytes::open(path, problem);
    if (!file) return problem;
    if (window == FileWindow::whole && !file->regular())
        return "not a regular file; give `bytes` to read part of it";
    try {
        if (window == FileWindow::stretch) {
            FileReader source(*file, pace);
            Stretch stretch;
            problem = read_stretch(source, limit, file->regular(), stretch,
                                   file->size_hint());
            if (!problem.empty()) return problem;
            if (stretch.plain && !stretch.from_start) {
                // Plain ASCII to the end, past the bytes kept.
                code = judges.judge.text("a", 1);
                judged = 0;
            } else {
                code = judges.stretch(stretch.bytes.data(), stretch.bytes.size());
                judged = stretch.bytes.size();
            }
            return std::string();
        }
        ByteBuffer content;
        problem = read_content(*file, limit, content, pace);
        if (!problem.empty()) return problem;
        code = judges.judge.bytes(content.data(), content.size());
        judged = content.size();
    } catch (const std::bad_alloc&) {
        return "too large to hold in memory";
    }
    return std::string();
}

} // namespace lorvane

#endif
