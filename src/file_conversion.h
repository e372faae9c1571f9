// toUTF8File()'s work on one file: its charset judged from a window of its
// content (or given), the content converted to UTF-8 a piece at a time, so
// that files of any size need only a few megabytes of memory, into a
// temporary beside the output that is put in place only when the whole
// file converted. Uses no R API: one FileConversion per worker of the call.
#ifndef LORVANE_FILE_CONVERSION_H
#define LORVANE_FILE_CONVERSION_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file_content.h"
#include "file_quick_judge.h"
#include "file_reader.h"
#include "pace.h"
#include "pending_output.h"
#include "utf8_converter.h"

namespace lorvane {

// How one file went.
struct FileOutcome {
    std::string charset;       // the charset used, "" when none
    std::string problem;       // why it was not converted, "" when it was
    double first_invalid = -1; // offset of the first invalid byte
    double line = -1;          // and its line (from 1)
    double substituted = 0;    // bytes replaced by `sub`
    bool dropped_end = false;  // a UTF-16/32 character cut off at the end
};

class FileConversion {
public:
    // `window`: the bytes the charset is judged from; `pieces`: the sizes
    // converted at a time, in turn; `pace`: told of all the work (the pace
    // of the worker this conversion belongs to); `replace`: an output found
    // when it is to be put in place is replaced; `umask`: the process's.
    FileConversion(const Substitution& substitution, std::size_t window,
                   std::vector<std::size_t> pieces, Pace& pace, bool replace, unsigned umask);
    ~FileConversion();
    FileConversion(const FileConversion&) = delete;
    FileConversion& operator=(const FileConversion&) = delete;

    // Bytes read from disk by this conversion, over all its files, and the
    // files it has taken; any thread may read them while it works.
    std::uint64_t disk_done() const { return disk_done_.load(std::memory_order_relaxed); }
    std::uint64_t files_done() const { return files_done_.load(std::memory_order_relaxed); }

    // Converts one file into `outcome`, which must stay until flush(): the
    // output is put in place by the flush of the batch it joins (when the
    // batch is full, or at flush()), and a failure then is written there.
    void convert(const std::string& path, const std::string& output,
                 const std::string& given, FileOutcome& outcome);

    // Makes the outputs converted so far durable and puts them in place.
    void flush() { batch_.flush(); }

private:
    struct Stream;

    void convert_into(const std::string& path, const std::string& output,
                      const std::string& given, FileOutcome& outcome);
    Detector* judge();
    bool convert_rest(FileReader& reader, Stream& stream);
    bool convert_piece(Stream& stream, const unsigned char* bytes, std::size_t length,
                       bool last);
    std::size_t next_piece();

    const Substitution& substitution_;
    const std::size_t window_;
    const std::vector<std::size_t> pieces_;
    const std::size_t piece_; // the largest
    std::size_t turn_ = 0;
    Pace& pace_;
    const bool replace_;   // whether an output found at commit is replaced
    const unsigned umask_; // the process's, read on R's thread
    std::atomic<std::uint64_t> disk_done_{0};
    std::atomic<std::uint64_t> files_done_{0};
    OutputBatch batch_; // outputs written, not yet in place
    std::unique_ptr<FileDetector> judge_;
    QuickJudge quick_; // names most single-byte text without the detector
    std::string out_;
    std::string held_;
};

} // namespace lorvane

#endif
