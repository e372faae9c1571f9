// The bytes of one file, read in pieces: a regular file, a FIFO, device or
// socket (opened so that it never blocks the session), or the decompressed
// content of a gzip, bzip2 or xz file, recognised by its first bytes as R's
// file() recognises them. Uses no R API, so any thread may read one.
#ifndef LORVANE_FILE_BYTES_H
#define LORVANE_FILE_BYTES_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lorvane {

class Decoder;

class FileBytes {
public:
    enum class Status {
        data,    // some bytes were read
        end,     // no more bytes
        waiting, // nothing arrived within a tenth of a second: ask again
        failed   // the file cannot be read further; problem() says why
    };

    // Opens `path`; on failure returns null and says why in `problem`.
    static std::unique_ptr<FileBytes> open(const char* path, std::string& problem);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Reads up to `room` bytes of content (decompressed, for a compressed
    // file) into `into`; `got` is how many.
    Status read(unsigned char* into, std::size_t room, std::size_t& got);

    const std::string& problem() const { return problem_; }
    // A regular file (not a FIFO, device or socket).
    bool regular() const { return regular_; }
    // The size on disk of a regular file, else 0.
    std::uint64_t disk_size() const { return disk_size_; }
    // The bytes of content likely to come, when the file tells: the size
    // of a regular file (its content, unless compressed), else 0.
    std::uint64_t size_hint() const { return regular_ ? disk_size_ : 0; }
    // The permission bits of the file (rwx for owner, group, others).
    unsigned mode() const { return mode_; }
    // "gzip", "bzip2", "xz", or "" for content read as it is; known once
    // the first read has returned.
    const char* format() const;
    // Bytes read from the file itself so far (compressed, for a compressed
    // file): how far through it the reading is.
    std::uint64_t disk_read() const { return disk_read_; }

private:
    FileBytes(int fd, bool regular, std::uint64_t disk_size, unsigned mode);

    // Reads raw bytes of the file into the input buffer.
    Status fill();
    Status fail(const std::string& why);

    int fd_;
    bool regular_;
    std::uint64_t disk_size_;
    unsigned mode_;
    bool sniffed_ = false;
    bool raw_end_ = false;
    std::vector<unsigned char> input_;
    std::size_t input_start_ = 0;
    std::size_t input_end_ = 0;
    std::uint64_t disk_read_ = 0;
    std::unique_ptr<Decoder> decoder_;
    std::string problem_;
};

} // namespace lorvane

#endif
