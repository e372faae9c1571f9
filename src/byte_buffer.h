// A growable block of bytes outside R's heap that says so, instead of
// throwing, when memory runs out. Grown with realloc, which on glibc moves
// large blocks by remapping pages rather than copying them, so holding a
// file takes about its size and not twice as much while it grows.
#ifndef LORVANE_BYTE_BUFFER_H
#define LORVANE_BYTE_BUFFER_H

#include <cstddef>
#include <cstdlib>

namespace lorvane {

class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer() { std::free(data_); }

    // Gives the memory back.
    void release() {
        std::free(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }

    // Room for at least `wanted` bytes in all; false when it cannot be had.
    bool reserve(std::size_t wanted) {
        if (wanted <= capacity_) return true;
        void* grown = std::realloc(data_, wanted);
        if (grown == nullptr) return false;
        data_ = static_cast<unsigned char*>(grown);
        capacity_ = wanted;
        return true;
    }

    // Room for `more` bytes after the current ones, growing by half again
    // (never past `most` in all); false when it cannot be had.
    bool make_room(std::size_t more, std::size_t most) {
        if (size_ + more <= capacity_) return true;
        std::size_t wanted = capacity_ + capacity_ / 2;
        if (wanted < size_ + more) wanted = size_ + more;
        if (wanted > most) wanted = most;
        if (wanted < size_ + more) return false;
        return reserve(wanted);
    }

    // Counts `more` bytes written after the current ones.
    void grow(std::size_t more) { size_ += more; }

private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace lorvane

#endif
