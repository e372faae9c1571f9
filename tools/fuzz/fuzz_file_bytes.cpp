// The reading of files, compressed or not: any bytes on disk read to the
// same content whether asked for in one large read or in small ones, and
// a failure is a failure both ways.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "file_bytes.h"
#include "fuzz_input.h"

namespace {

constexpr std::size_t kEnough = std::size_t(1) << 18;

bool read_all(const char* path, const std::vector<std::size_t>& rooms, std::string& out) {
    std::string problem;
    std::unique_ptr<lorvane::FileBytes> file = lorvane::FileBytes::open(path, problem);
    if (!file) std::abort();
    unsigned char buffer[1 << 16];
    std::size_t turn = 0;
    for (;;) {
        // A bomb: enough of it. Checked before each read, so that large and
        // small reads stop at the same content offset.
        if (out.size() >= kEnough) return true;
        std::size_t got = 0;
        const std::size_t room = rooms[turn++ % rooms.size()];
        const auto status = file->read(buffer, room, got);
        out.append(reinterpret_cast<const char*>(buffer), got);
        if (status == lorvane::FileBytes::Status::end) return true;
        if (status == lorvane::FileBytes::Status::failed) return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* bytes, std::size_t size) {
    FuzzInput input{bytes, size};
    const std::uint8_t seed = input.take();
    char path[] = "/tmp/lorvane-fuzz-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) std::abort();
    if (input.size != 0 && write(fd, input.data, input.size) != static_cast<ssize_t>(input.size))
        std::abort();
    close(fd);
    std::string large;
    std::string small;
    const bool large_ok = read_all(path, {1 << 16}, large);
    const bool small_ok = read_all(path, piece_lengths(1 << 12, seed | 1), small);
    std::remove(path);
    if (large_ok != small_ok) std::abort();
    // Reads may pass the 256 KiB mark by different amounts; compare up to it.
    if (large_ok && large.compare(0, kEnough, small, 0, kEnough) != 0) std::abort();
    return 0;
}
