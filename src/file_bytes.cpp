#include "file_bytes.h"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <io.h>
#define close_file ::_close
#else
#include <poll.h>
#include <unistd.h>
#define close_file ::close
#endif

namespace lorvane {

// One compressed format: turns input bytes into content bytes.
class Decoder {
public:
    enum class Status { more, end, failed };
    virtual ~Decoder() = default;
    virtual const char* name() const = 0;
    // Decodes from in[0, in_length) into out[0, room); `last` when no
    // input follows. `consumed` and `produced` say how far it got.
    virtual Status decode(const unsigned char* in, std::size_t in_length, bool last,
                          unsigned char* out, std::size_t room,
                          std::size_t& consumed, std::size_t& produced) = 0;
    const std::string& problem() const { return problem_; }

protected:
    Status fail(const char* why) {
        problem_ = why;
        return Status::failed;
    }
    std::string problem_;
};

namespace {

constexpr std::size_t kInputBytes = std::size_t(1) << 16;
constexpr std::size_t kMagicBytes = 6;
// The most an xz stream may ask for to be decoded (xz -9 asks 65 MiB).
constexpr std::uint64_t kXzMemoryLimit = std::uint64_t(1) << 30;

unsigned clamp_uint(std::size_t n) {
    return static_cast<unsigned>(std::min<std::size_t>(n, UINT_MAX));
}

const unsigned char kGzipMagic[] = {0x1F, 0x8B};
const unsigned char kBzip2Magic[] = {'B', 'Z', 'h'};
const unsigned char kXzMagic[] = {0xFD, '7', 'z', 'X', 'Z', 0x00};

// A format whose file holds one compressed member after another, as gzip
// writes appended files and pbzip2 writes its streams: after a member's
// end, bytes that open as a member start the next one; others end the
// content and are ignored, as gzip ignores trailing zeros.
class MemberDecoder : public Decoder {
public:
    MemberDecoder(const char* name, const unsigned char* magic, std::size_t magic_length)
        : name_(name), magic_(magic), magic_length_(magic_length) {}
    const char* name() const override { return name_; }

    Status decode(const unsigned char* in, std::size_t in_length, bool last,
                  unsigned char* out, std::size_t room, std::size_t& consumed,
                  std::size_t& produced) override {
        consumed = produced = 0;
        if (between_members_) {
            if (in_length < magic_length_ && !last) return Status::more;
            if (in_length < magic_length_ || std::memcmp(in, magic_, magic_length_) != 0) {
                consumed = in_length;
                return Status::end;
            }
            if (!restart()) return fail_as("corrupt");
            between_members_ = false;
        }
        if (in_length == 0 && last) return fail_as("truncated");
        const unsigned in_before = clamp_uint(in_length);
        const unsigned out_before = clamp_uint(room);
        unsigned in_left = in_before;
        unsigned out_left = out_before;
        const Step step = step_member(in, in_left, out, out_left);
        consumed = in_before - in_left;
        produced = out_before - out_left;
        switch (step) {
        case Step::member_end:
            between_members_ = true;
            return Status::more;
        case Step::more:
            return Status::more;
        case Step::stalled:
            if (last && consumed == in_length && produced == 0) return fail_as("truncated");
            return Status::more;
        default:
            return fail_as("corrupt");
        }
    }

protected:
    enum class Step {
        more,       // went on
        stalled,    // went on, or could not for want of input: when that
                    // took the last input and made nothing, it is cut off
        member_end, // the member ended
        corrupt
    };
    // Decodes from the member's bytes in[0, in_left) into out[0, out_left),
    // leaving in `in_left` and `out_left` what it did not take or fill.
    virtual Step step_member(const unsigned char* in, unsigned& in_left, unsigned char* out,
                             unsigned& out_left) = 0;
    // Gets ready for the next member; false when it cannot.
    virtual bool restart() = 0;

    // Runs `call` on a zlib-style stream (zlib's, bzip2's) set to read
    // in[0, in_left) and write out[0, out_left), and gives its status.
    template <typename Stream, typename Call>
    static int run_stream(Stream& stream, const unsigned char* in, unsigned& in_left,
                          unsigned char* out, unsigned& out_left, Call call) {
        typedef decltype(stream.next_in) In;
        typedef decltype(stream.next_out) Out;
        stream.next_in = reinterpret_cast<In>(const_cast<unsigned char*>(in));
        stream.avail_in = in_left;
        stream.next_out = reinterpret_cast<Out>(out);
        stream.avail_out = out_left;
        const int status = call();
        in_left = stream.avail_in;
        out_left = stream.avail_out;
        return status;
    }

private:
    Status fail_as(const char* what) {
        problem_ = std::string(what) + " " + name_ + " data";
        return Status::failed;
    }

    const char* name_;
    const unsigned char* magic_;
    std::size_t magic_length_;
    bool between_members_ = false;
};

class GzipDecoder : public MemberDecoder {
public:
    GzipDecoder() : MemberDecoder("gzip", kGzipMagic, sizeof kGzipMagic) {
        std::memset(&stream_, 0, sizeof stream_);
        if (inflateInit2(&stream_, 15 + 16) != Z_OK) throw std::bad_alloc();
    }
    ~GzipDecoder() override { inflateEnd(&stream_); }

private:
    Step step_member(const unsigned char* in, unsigned& in_left, unsigned char* out,
                     unsigned& out_left) override {
        switch (run_stream(stream_, in, in_left, out, out_left,
                           [this] { return inflate(&stream_, Z_NO_FLUSH); })) {
        case Z_STREAM_END:
            return Step::member_end;
        case Z_OK:
            return Step::more;
        case Z_BUF_ERROR:
            return Step::stalled;
        case Z_MEM_ERROR:
            throw std::bad_alloc();
        default:
            return Step::corrupt;
        }
    }
    bool restart() override { return inflateReset(&stream_) == Z_OK; }

    z_stream stream_;
};

class Bzip2Decoder : public MemberDecoder {
public:
    Bzip2Decoder() : MemberDecoder("bzip2", kBzip2Magic, sizeof kBzip2Magic) { start(); }
    ~Bzip2Decoder() override { BZ2_bzDecompressEnd(&stream_); }

private:
    Step step_member(const unsigned char* in, unsigned& in_left, unsigned char* out,
                     unsigned& out_left) override {
        switch (run_stream(stream_, in, in_left, out, out_left,
                           [this] { return BZ2_bzDecompress(&stream_); })) {
        case BZ_STREAM_END:
            return Step::member_end;
        case BZ_OK:
            // bzip2 says the same when it could not go on.
            return Step::stalled;
        case BZ_MEM_ERROR:
            throw std::bad_alloc();
        default:
            return Step::corrupt;
        }
    }
    bool restart() override {
        BZ2_bzDecompressEnd(&stream_);
        start();
        return true;
    }
    void start() {
        std::memset(&stream_, 0, sizeof stream_);
        if (BZ2_bzDecompressInit(&stream_, 0, 0) != BZ_OK) throw std::bad_alloc();
    }

    bz_stream stream_;
};

// xz, concatenated streams included (liblzma reads them as one).
class XzDecoder : public Decoder {
public:
    XzDecoder() : stream_(LZMA_STREAM_INIT) {
        if (lzma_stream_decoder(&stream_, kXzMemoryLimit, LZMA_CONCATENATED) != LZMA_OK)
            throw std::bad_alloc();
    }
    ~XzDecoder() override { lzma_end(&stream_); }
    const char* name() const override { return "xz"; }

    Status decode(const unsigned char* in, std::size_t in_length, bool last,
                  unsigned char* out, std::size_t room, std::size_t& consumed,
                  std::size_t& produced) override {
        stream_.next_in = in;
        stream_.avail_in = in_length;
        stream_.next_out = out;
        stream_.avail_out = room;
        const lzma_ret status = lzma_code(&stream_, last ? LZMA_FINISH : LZMA_RUN);
        consumed = in_length - stream_.avail_in;
        produced = room - stream_.avail_out;
        switch (status) {
        case LZMA_OK:
            return Status::more;
        case LZMA_STREAM_END:
            return Status::end;
        case LZMA_BUF_ERROR:
            return last ? fail("truncated xz data") : Status::more;
        case LZMA_MEM_ERROR:
            throw std::bad_alloc();
        case LZMA_MEMLIMIT_ERROR:
            return fail("xz data that needs more than 1 GiB of memory to decode");
        default:
            return fail("corrupt xz data");
        }
    }

private:
    lzma_stream stream_;
};

bool opens_with(const unsigned char* start, std::size_t length, const unsigned char* magic,
                std::size_t magic_length) {
    return length >= magic_length && std::memcmp(start, magic, magic_length) == 0;
}

std::unique_ptr<Decoder> decoder_for(const unsigned char* start, std::size_t length) {
    if (opens_with(start, length, kGzipMagic, sizeof kGzipMagic))
        return std::unique_ptr<Decoder>(new GzipDecoder());
    if (opens_with(start, length, kBzip2Magic, sizeof kBzip2Magic))
        return std::unique_ptr<Decoder>(new Bzip2Decoder());
    if (opens_with(start, length, kXzMagic, sizeof kXzMagic))
        return std::unique_ptr<Decoder>(new XzDecoder());
    return nullptr;
}

} // namespace

std::unique_ptr<FileBytes> FileBytes::open(const char* path, std::string& problem) {
#ifdef _WIN32
    const int fd = ::_open(path, _O_RDONLY | _O_BINARY);
#else
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for good.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK);
#endif
    if (fd < 0) {
        problem = std::strerror(errno);
        return nullptr;
    }
#ifdef _WIN32
    struct _stat64 info;
    const int stat_status = ::_fstat64(fd, &info);
#else
    struct stat info;
    const int stat_status = ::fstat(fd, &info);
#endif
    if (stat_status != 0) {
        problem = std::strerror(errno);
        close_file(fd);
        return nullptr;
    }
    if (S_ISDIR(info.st_mode)) {
        problem = "a directory";
        close_file(fd);
        return nullptr;
    }
    const bool regular = S_ISREG(info.st_mode);
    try {
        return std::unique_ptr<FileBytes>(new FileBytes(
            fd, regular, regular ? static_cast<std::uint64_t>(info.st_size) : 0,
            static_cast<unsigned>(info.st_mode) & 0777u));
    } catch (...) {
        close_file(fd);
        throw;
    }
}

FileBytes::FileBytes(int fd, bool regular, std::uint64_t disk_size, unsigned mode)
    : fd_(fd), regular_(regular), disk_size_(disk_size), mode_(mode),
      // A small regular file needs a buffer of its size (and a byte to see
      // its end), not one of kInputBytes made afresh for every file.
      input_(regular && disk_size + 1 < kInputBytes
                 ? std::max<std::size_t>(static_cast<std::size_t>(disk_size) + 1, kMagicBytes)
                 : kInputBytes) {}

FileBytes::~FileBytes() { close_file(fd_); }

const char* FileBytes::format() const {
    return decoder_ ? decoder_->name() : "";
}

FileBytes::Status FileBytes::fail(const std::string& why) {
    problem_ = why;
    return Status::failed;
}

FileBytes::Status FileBytes::fill() {
    if (input_start_ == input_end_) input_start_ = input_end_ = 0;
    if (input_end_ == input_.size()) {
        std::memmove(input_.data(), input_.data() + input_start_, input_end_ - input_start_);
        input_end_ -= input_start_;
        input_start_ = 0;
    }
#ifndef _WIN32
    ssize_t got = ::read(fd_, input_.data() + input_end_, input_.size() - input_end_);
    if (got < 0 && errno == EAGAIN && !regular_) {
        // A pipe or device with nothing to read yet: wait a little, so the
        // caller can look at Ctrl-C in between. (With no writer at all, a
        // FIFO reads as ended.)
        struct pollfd wanted;
        wanted.fd = fd_;
        wanted.events = POLLIN;
        wanted.revents = 0;
        const int ready = ::poll(&wanted, 1, 100);
        if (ready < 0 && errno != EINTR) return fail(std::strerror(errno));
        return Status::waiting;
    }
#else
    const int got = ::_read(fd_, input_.data() + input_end_,
                            static_cast<unsigned>(input_.size() - input_end_));
#endif
    if (got > 0) {
        input_end_ += static_cast<std::size_t>(got);
        disk_read_ += static_cast<std::uint64_t>(got);
        return Status::data;
    }
    if (got == 0) {
        raw_end_ = true;
        return Status::end;
    }
    if (errno == EINTR || errno == EAGAIN) return Status::waiting;
    return fail(std::strerror(errno));
}

FileBytes::Status FileBytes::read(unsigned char* into, std::size_t room, std::size_t& got) {
    got = 0;
    if (!problem_.empty()) return Status::failed;
    // The format is told by the first bytes, however few are wanted.
    while (!sniffed_) {
        if (raw_end_ || input_end_ - input_start_ >= kMagicBytes) {
            decoder_ = decoder_for(input_.data() + input_start_, input_end_ - input_start_);
            sniffed_ = true;
            break;
        }
        const Status status = fill();
        if (status == Status::waiting || status == Status::failed) return status;
    }
    if (room == 0) return Status::data;
    for (;;) {
        const std::size_t buffered = input_end_ - input_start_;
        if (!decoder_) {
            if (buffered > 0) {
                got = std::min(buffered, room);
                std::memcpy(into, input_.data() + input_start_, got);
                input_start_ += got;
                return Status::data;
            }
            if (raw_end_) return Status::end;
            const Status status = fill();
            if (status != Status::data) return status;
            continue;
        }
        std::size_t consumed = 0;
        std::size_t produced = 0;
        const Decoder::Status status =
            decoder_->decode(input_.data() + input_start_, buffered, raw_end_,
                             into, room, consumed, produced);
        input_start_ += consumed;
        got = produced;
        if (status == Decoder::Status::failed) return fail(decoder_->problem());
        if (produced > 0) return Status::data;
        if (status == Decoder::Status::end) return Status::end;
        if (consumed == 0 || input_start_ == input_end_) {
            if (raw_end_) {
                // The decoder has all there is and made nothing of it.
                if (consumed == 0) return fail(std::string("truncated ") + decoder_->name() + " data");
                continue;
            }
            const Status read_status = fill();
            if (read_status == Status::waiting || read_status == Status::failed)
                return read_status;
        }
    }
}

} // namespace lorvane
