// toUTF8File(): each file converted to UTF-8 on disk, a piece at a time,
// so that files of any size need only a few megabytes of memory. The
// charset is judged from a window of the file's content (or given); the
// output goes to a temporary file beside it and is renamed into place only
// when the whole file converted.

#include "r_api.h"

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <functional>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pace.h"
#include "byte_buffer.h"
#include "converter_names.h"
#include "r_entry.h"
#include "file_bytes.h"
#include "file_content.h"
#include "file_stretch.h"
#include "detector.h"
#include "pending_output.h"
#include "r_calls.h"
#include "utf8_check.h"
#include "utf8_converter.h"
#include "thread_pool.h"

namespace {

// What each file counts for in the interrupt budget beyond its bytes: the
// opening, creating, closing and renaming of files costs about what
// converting a few kilobytes does.
constexpr std::size_t kFileCost = 4096;

// How one file went.
struct Outcome {
    std::string charset;       // the charset used, "" when none
    std::string problem;       // why it was not converted, "" when it was
    double first_invalid = -1; // offset of the first invalid byte
    double line = -1;          // and its line (from 1)
    double substituted = 0;    // bytes replaced by `sub`
    bool dropped_end = false;  // a UTF-16/32 character cut off at the end
};

// Reads pieces of a file's content, telling the pace of each read.
class Reader {
public:
    Reader(lorvane::FileBytes& file, lorvane::Pace& pace, std::atomic<std::uint64_t>& disk_done)
        : file_(file), pace_(pace), disk_done_(disk_done), disk_start_(disk_done.load()) {}

    // Up to `room` bytes into `into`; 0 at the end, or when the file failed
    // or the pace said to stop (problem() then says why).
    std::size_t read(unsigned char* into, std::size_t room) {
        for (;;) {
            std::size_t got = 0;
            const lorvane::FileBytes::Status status = file_.read(into, room, got);
            disk_done_.store(disk_start_ + file_.disk_read(), std::memory_order_relaxed);
            switch (status) {
            case lorvane::FileBytes::Status::data:
                if (!pace_.read(got)) {
                    problem_ = "stopped";
                    return 0;
                }
                return got;
            case lorvane::FileBytes::Status::waiting:
                if (!pace_.waited()) {
                    problem_ = "stopped";
                    return 0;
                }
                continue;
            case lorvane::FileBytes::Status::end:
                return 0;
            case lorvane::FileBytes::Status::failed:
                problem_ = file_.problem();
                return 0;
            }
        }
    }

    const std::string& problem() const { return problem_; }

private:
    lorvane::FileBytes& file_;
    lorvane::Pace& pace_;
    std::atomic<std::uint64_t>& disk_done_;
    const std::uint64_t disk_start_;
    std::string problem_;
};

// Counts the line feeds of a file's content in its own code units: the
// byte 0x0A, or the UTF-16 or UTF-32 unit of value 0x0A in the byte order
// the charset's name or the content's byte-order mark says (big-endian
// without either, as the converter reads it).
class LineFeeds {
public:
    LineFeeds() = default;
    LineFeeds(int unit, const std::string& converter) : unit_(unit) {
        std::string name(converter);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::size_t n = name.size();
        if (n >= 2 && name.compare(n - 2, 2, "LE") == 0) big_ = 0;
        else if (n >= 2 && name.compare(n - 2, 2, "BE") == 0) big_ = 1;
    }

    std::uint64_t total() const { return total_; }

    // The count after `length` more bytes of content, without taking them.
    std::uint64_t after(const unsigned char* bytes, std::size_t length) const {
        LineFeeds copy(*this);
        copy.take(bytes, length);
        return copy.total_;
    }

    // Takes `length` more bytes of content.
    void take(const unsigned char* bytes, std::size_t length) {
        if (unit_ == 1) {
            total_ += static_cast<std::uint64_t>(std::count(bytes, bytes + length, '\n'));
            return;
        }
        for (std::size_t i = 0; i < length; ++i) {
            partial_[have_++] = bytes[i];
            if (have_ < unit_) continue;
            have_ = 0;
            if (big_ < 0) {
                // The first unit: a byte-order mark FF FE says little-endian.
                big_ = partial_[0] == 0xFF && partial_[1] == 0xFE ? 0 : 1;
            }
            std::uint32_t value = 0;
            for (int k = 0; k < unit_; ++k) {
                const int at = big_ ? k : unit_ - 1 - k;
                value = value << 8 | partial_[at];
            }
            if (value == 0x0A) ++total_;
        }
    }

private:
    int unit_ = 1;
    int big_ = -1; // -1: from the byte-order mark
    unsigned char partial_[4] = {0, 0, 0, 0};
    int have_ = 0;
    std::uint64_t total_ = 0;
};

// The charset for the window of content the detector is to judge: valid
// UTF-8 (a character cut off by the window's end allowed) stays UTF-8.
std::string judge_window(lorvane::Detector& judge, const unsigned char* bytes,
                         std::size_t length) {
    bool cut = false;
    const std::size_t valid = lorvane::valid_utf8_prefix(bytes, length, cut);
    const bool has_nul = length != 0 && std::memchr(bytes, 0, length) != nullptr;
    if (!has_nul && (valid == length || (cut && length - valid < 4)) &&
        judge.plain_ascii(reinterpret_cast<const char*>(bytes), length) ==
            lorvane::Detector::kNotPlainAscii &&
        lorvane::is_nonascii_utf8(bytes, valid))
        return "UTF-8";
    const lorvane::Charset code = judge.bytes(bytes, length);
    if (code == lorvane::Detector::kFailed) throw std::runtime_error("the charset detector failed");
    return lorvane::charset_name(code);
}

class FileConversion {
public:
    FileConversion(const lorvane::Substitution& substitution, std::size_t window,
                   std::vector<std::size_t> pieces, lorvane::Pace& pace, bool replace, unsigned umask)
        : substitution_(substitution), window_(window), pieces_(std::move(pieces)),
          piece_(*std::max_element(pieces_.begin(), pieces_.end())), pace_(pace),
          replace_(replace), umask_(umask) {}

    // Bytes read from disk by this conversion, over all its files, and the
    // files it has taken.
    std::uint64_t disk_done() const { return disk_done_.load(std::memory_order_relaxed); }
    std::uint64_t files_done() const { return files_done_.load(std::memory_order_relaxed); }

    // Converts one file into `outcome`, which must stay until flush(): the
    // output is put in place by the flush of the batch it joins (when the
    // batch is full, or at flush()), and a failure then is written there.
    void convert(const std::string& path, const std::string& output,
                 const std::string& given, Outcome& outcome) {
        outcome = Outcome();
        convert_into(path, output, given, outcome);
        files_done_.fetch_add(1, std::memory_order_relaxed);
    }

    // Makes the outputs converted so far durable and puts them in place.
    void flush() { batch_.flush(); }

private:
    void convert_into(const std::string& path, const std::string& output,
                      const std::string& given, Outcome& outcome) {
        std::unique_ptr<lorvane::FileBytes> file = lorvane::FileBytes::open(path.c_str(), outcome.problem);
        if (!file) return;
        Reader reader(*file, pace_, disk_done_);
        // The stretch that decides the charset, as detectFileEncoding()
        // reads it by default; when it is the start of the content, it is
        // converted first.
        lorvane::Stretch head;
        bool again = false; // convert from a fresh read of the file
        if (!given.empty()) {
            outcome.charset = given;
            head.from_start = true;
        } else {
            outcome.problem = lorvane::read_stretch(reader, window_, file->regular(), head);
            if (!outcome.problem.empty()) return;
            again = !head.from_start;
            if (head.bytes.empty() || (head.plain && again)) {
                // An empty file is empty in any charset, and plain ASCII
                // to the end gets the ASCII answer.
                outcome.charset = lorvane::charset_name(judge()->text("a", 1));
            } else {
                outcome.charset = judge_window(*judge(), head.bytes.data(), head.bytes.size());
            }
        }
        lorvane::CharsetConverter opened = lorvane::open_charset_converter(outcome.charset);
        if (!opened.converter) {
            outcome.problem = opened.failure;
            return;
        }
        const std::string name = opened.name;
        std::unique_ptr<lorvane::Utf8Converter> converter = std::move(opened.converter);
        std::unique_ptr<lorvane::PendingOutput> pending(new lorvane::PendingOutput(output, replace_));
        if (!pending->ok()) {
            outcome.problem = pending->problem();
            return;
        }
        if (!pending->guarded() && !batch_.empty()) {
            // No place left to note the temporary for a SIGTERM: the
            // batch's outputs go in place first, freeing theirs.
            batch_.flush();
            pending->guard();
        }
        Stream stream{*converter, *pending, outcome,
                      LineFeeds(lorvane::code_unit_size(name), name)};
        if (again) {
            // Reading anew costs what the judging scan read, but keeps the
            // prefix exact for every charset.
            std::vector<unsigned char>().swap(head.bytes);
            file = lorvane::FileBytes::open(path.c_str(), outcome.problem);
            if (!file) return;
            Reader fresh(*file, pace_, disk_done_);
            if (!convert_rest(fresh, stream)) return;
        } else {
            if (!convert_piece(stream, head.bytes.data(), head.bytes.size(), false))
                return;
            std::vector<unsigned char>().swap(head.bytes);
            if (!convert_rest(reader, stream)) return;
        }
        if (!convert_piece(stream, nullptr, 0, true)) return;
        outcome.substituted = static_cast<double>(converter->substituted());
        outcome.dropped_end = converter->dropped_end();
        // A new file keeps the input's permission bits (under the umask),
        // so a private input gives a private output, as cp does.
        const unsigned mode = file->regular() ? file->mode() : 0666u;
        if (!pending->finish(mode & ~umask_, false)) {
            outcome.problem = pending->problem();
            return;
        }
        batch_.add(std::move(pending), &outcome.problem);
        if (batch_.full()) batch_.flush();
    }

    struct Stream {
        lorvane::Utf8Converter& converter;
        lorvane::PendingOutput& pending;
        Outcome& outcome;
        LineFeeds line_feeds;         // line feeds among the bytes converted
        std::uint64_t offset = 0;     // bytes of content converted
        bool at_start = true;
    };

    // The judge of detectFileEncoding(), so that both name a stretch alike.
    lorvane::Detector* judge() {
        if (!judge_) {
            judge_.reset(new lorvane::FileDetector());
            // Each piece is told to the pace (on R's thread, Ctrl-C and
            // time limits; on a worker, nothing that stops the judgement).
            judge_->feed_in_pieces(&pace_);
        }
        return &judge_->judge;
    }

    bool convert_rest(Reader& reader, Stream& stream) {
        lorvane::ByteBuffer buffer;
        if (!buffer.reserve(piece_)) throw std::bad_alloc();
        for (;;) {
            const std::size_t got = reader.read(buffer.data(), next_piece());
            if (got == 0) break;
            if (!convert_piece(stream, buffer.data(), got, false)) return false;
        }
        if (!reader.problem().empty()) {
            stream.outcome.problem = reader.problem();
            return false;
        }
        return true;
    }

    // Converts one piece of content and writes what it makes; false when
    // the file cannot be converted (the outcome says why).
    bool convert_piece(Stream& stream, const unsigned char* bytes, std::size_t length,
                       bool last) {
        out_.clear();
        const lorvane::Utf8Converter::Status status = stream.converter.write(
            reinterpret_cast<const char*>(bytes), length, last, substitution_, out_);
        if (status != lorvane::Utf8Converter::Status::ok) {
            const double at = static_cast<double>(stream.converter.first_invalid());
            stream.outcome.first_invalid = at;
            // The bad byte is in this piece, or (cut off at its start) among
            // the few bytes kept from the last one, which hold no line feed.
            const double into = at - static_cast<double>(stream.offset);
            const std::size_t before = into > 0 ? std::min(length, static_cast<std::size_t>(into)) : 0;
            stream.outcome.line = static_cast<double>(stream.line_feeds.after(bytes, before)) + 1;
            stream.outcome.problem = "invalid in " + stream.outcome.charset;
            return false;
        }
        stream.offset += length;
        if (length != 0) stream.line_feeds.take(bytes, length);
        std::size_t skip = 0;
        if (stream.at_start) {
            // A byte-order mark at the start of the text is no part of it;
            // the first three bytes made are looked at together, however
            // small the pieces.
            held_ += out_;
            out_.clear();
            if (held_.size() < 3 && !last) return true;
            out_.swap(held_);
            held_.clear();
            if (out_.compare(0, 3, "\xEF\xBB\xBF") == 0) skip = 3;
            stream.at_start = false;
        }
        if (!stream.pending.write(out_.data() + skip, out_.size() - skip)) {
            stream.outcome.problem = stream.pending.problem();
            return false;
        }
        return true;
    }

    // The size of the next piece to convert: the sizes given in turn (one,
    // normally; several to show that the cut does not change the output).
    std::size_t next_piece() {
        const std::size_t size = pieces_[turn_];
        turn_ = (turn_ + 1) % pieces_.size();
        return size;
    }

    const lorvane::Substitution& substitution_;
    const std::size_t window_;
    const std::vector<std::size_t> pieces_;
    const std::size_t piece_; // the largest
    std::size_t turn_ = 0;
    lorvane::Pace& pace_;
    const bool replace_;   // whether an output found at commit is replaced
    const unsigned umask_; // the process's, read on R's thread
    std::atomic<std::uint64_t> disk_done_{0};
    std::atomic<std::uint64_t> files_done_{0};
    lorvane::OutputBatch batch_; // outputs written, not yet in place
    std::unique_ptr<lorvane::FileDetector> judge_;
    std::string out_;
    std::string held_;
};

const char* native_path(SEXP path) {
    const char* out = nullptr;
    lorvane::r_call([&] { out = R_ExpandFileName(Rf_translateChar(path)); });
    return out;
}

std::string given_charset(SEXP from, R_xlen_t i) {
    if (from == R_NilValue) return std::string();
    const char* text = nullptr;
    lorvane::r_call([&] { text = Rf_translateCharUTF8(STRING_ELT(from, i % XLENGTH(from))); });
    return text;
}

lorvane::Substitution substitution_of(SEXP sub) {
    lorvane::Substitution substitution;
    if (TYPEOF(sub) == STRSXP && XLENGTH(sub) == 1 && STRING_ELT(sub, 0) != NA_STRING) {
        substitution.text = CHAR(STRING_ELT(sub, 0));
        substitution.mode = substitution.text == "byte" ? lorvane::Substitution::Mode::hex
                                                        : lorvane::Substitution::Mode::text;
    }
    return substitution;
}

std::size_t window_of(SEXP window) {
    return static_cast<std::size_t>(
        std::min(Rf_asReal(window), double(lorvane::Detector::kLargestPiece)));
}

std::vector<std::size_t> pieces_of(SEXP piece) {
    std::vector<std::size_t> pieces;
    for (R_xlen_t k = 0; k < Rf_xlength(piece); ++k)
        pieces.push_back(static_cast<std::size_t>(std::max(1.0, std::min(REAL(piece)[k], 1e9))));
    if (pieces.empty()) pieces.push_back(std::size_t(1) << 20);
    return pieces;
}

// Calls progress(files taken, bytes read from disk so far) on R's thread.
void report(SEXP progress, double files, double bytes) {
    if (progress == R_NilValue) return;
    lorvane::r_call([&] {
        SEXP call = PROTECT(Rf_lang3(progress, Rf_ScalarReal(files), Rf_ScalarReal(bytes)));
        Rf_eval(call, R_GlobalEnv);
        UNPROTECT(1);
    });
}

// The files of a call: their native paths and given charsets, taken on
// R's thread before any work, and what became of each.
struct Batch {
    std::vector<std::string> sources;
    std::vector<std::string> targets;
    std::vector<std::string> given;
    std::vector<unsigned char> missing;
    std::vector<Outcome> outcomes;

    Batch(SEXP path, SEXP output, SEXP from) {
        const R_xlen_t n = Rf_xlength(path);
        for (R_xlen_t i = 0; i < n; ++i) {
            const bool absent = STRING_ELT(path, i) == NA_STRING;
            const void* mark = vmaxget();
            sources.push_back(absent ? std::string() : native_path(STRING_ELT(path, i)));
            targets.push_back(native_path(STRING_ELT(output, i)));
            vmaxset(mark);
            given.push_back(given_charset(from, i));
            missing.push_back(absent);
        }
        outcomes.resize(sources.size());
        for (std::size_t k = 0; k < sources.size(); ++k) {
            if (missing[k]) outcomes[k].problem = "NA";
        }
    }
};

SEXP text_or_na(const std::string& text) {
    if (text.empty()) return NA_STRING;
    return lorvane::make_utf8(text.data(), static_cast<int>(text.size()));
}

// The list R's side takes: charsets, problems, offsets, lines, bytes
// replaced, and cut-off ends dropped, one element per file.
SEXP outcome_list(const std::vector<Outcome>& outcomes) {
    const R_xlen_t n = static_cast<R_xlen_t>(outcomes.size());
    SEXP out = PROTECT(lorvane::allocate_vector(VECSXP, 6));
    SEXP charsets = lorvane::allocate_vector(STRSXP, n);
    SET_VECTOR_ELT(out, 0, charsets);
    SEXP problems = lorvane::allocate_vector(STRSXP, n);
    SET_VECTOR_ELT(out, 1, problems);
    SEXP offsets = lorvane::allocate_vector(REALSXP, n);
    SET_VECTOR_ELT(out, 2, offsets);
    SEXP lines = lorvane::allocate_vector(REALSXP, n);
    SET_VECTOR_ELT(out, 3, lines);
    SEXP substituted = lorvane::allocate_vector(REALSXP, n);
    SET_VECTOR_ELT(out, 4, substituted);
    SEXP dropped = lorvane::allocate_vector(LGLSXP, n);
    SET_VECTOR_ELT(out, 5, dropped);
    for (R_xlen_t i = 0; i < n; ++i) {
        const Outcome& outcome = outcomes[static_cast<std::size_t>(i)];
        const bool failed = !outcome.problem.empty();
        SET_STRING_ELT(charsets, i, text_or_na(outcome.charset));
        SET_STRING_ELT(problems, i, text_or_na(outcome.problem));
        REAL(offsets)[i] = outcome.first_invalid < 0 ? NA_REAL : outcome.first_invalid;
        REAL(lines)[i] = outcome.line < 0 ? NA_REAL : outcome.line;
        REAL(substituted)[i] = failed ? 0 : outcome.substituted;
        LOGICAL(dropped)[i] = !failed && outcome.dropped_end;
    }
    UNPROTECT(1);
    return out;
}

} // namespace

// .Call(Lorvane_toUTF8File, path, output, from, sub, window, piece,
// progress): each file converted to UTF-8 into its output. Returns a list:
// the charset used per file (NA when none), why a file was not converted
// (NA when it was), the offset and line of its first invalid byte, the
// bytes `sub` replaced, and whether a cut-off UTF-16 or UTF-32 character
// was dropped at its end. `window` is how many bytes the charset is judged
// from, `piece` how many are converted at a time (several sizes are taken
// in turn); `progress` is NULL or an R function called every 16 MiB read
// with the bytes read from disk so far. Unless `overwrite` is TRUE, nothing
// found at an output when it is to be put in place is replaced.
extern "C" SEXP Lorvane_toUTF8File(SEXP path, SEXP output, SEXP from, SEXP sub,
                                   SEXP window, SEXP piece, SEXP progress, SEXP overwrite) {
    return lorvane::entry([&]() -> SEXP {
        const lorvane::Substitution substitution = substitution_of(sub);
        Batch batch(path, output, from);
        const bool replace = Rf_asLogical(overwrite) == TRUE;
        const unsigned umask = lorvane::process_umask();
        lorvane::OutputSignalsGuard signals;
        lorvane::Pace pace;
        typedef std::chrono::steady_clock Clock;
        Clock::time_point reported_at = Clock::now();
        std::uint64_t reported = 0;
        FileConversion* self = nullptr;
        // The bar moves every 16 MiB read inside a large file, and between
        // files a tenth of a second or 256 files after it last moved.
        std::size_t unreported = 0; // files since the bar last moved
        const auto report_done = [&] {
            unreported = 0;
            reported = self->disk_done();
            reported_at = Clock::now();
            report(progress, static_cast<double>(self->files_done()),
                   static_cast<double>(reported));
        };
        pace.on_look([&] {
            if (progress != R_NilValue && self->disk_done() - reported >= (std::uint64_t(16) << 20))
                report_done();
        });
        FileConversion conversion(substitution, window_of(window), pieces_of(piece), pace,
                                  replace, umask);
        self = &conversion;
        for (std::size_t k = 0; k < batch.sources.size(); ++k) {
            if (!batch.missing[k])
                conversion.convert(batch.sources[k], batch.targets[k], batch.given[k],
                                   batch.outcomes[k]);
            pace.spend(kFileCost);
            if (progress != R_NilValue &&
                (++unreported >= 256 ||
                 Clock::now() - reported_at >= std::chrono::milliseconds(100)))
                report_done();
        }
        conversion.flush();
        return outcome_list(batch.outcomes);
    });
}

// .Call(Lorvane_toUTF8FileThreads, path, output, from, sub, window, piece,
// progress, threads, overwrite): the same, each file converted by one of up to
// `threads` worker threads, each with converters of its own.
extern "C" SEXP Lorvane_toUTF8FileThreads(SEXP path, SEXP output, SEXP from, SEXP sub,
                                          SEXP window, SEXP piece, SEXP progress,
                                          SEXP threads, SEXP overwrite) {
    return lorvane::entry([&]() -> SEXP {
        const lorvane::Substitution substitution = substitution_of(sub);
        Batch batch(path, output, from);
        const double wanted = Rf_asReal(threads);
        if (!(wanted >= 1)) throw std::invalid_argument("`threads` must be a whole number of at least 1");
        const bool replace = Rf_asLogical(overwrite) == TRUE;
        const unsigned umask = lorvane::process_umask();
        lorvane::OutputSignalsGuard signals;
        lorvane::ThreadPool workers(lorvane::ThreadPool::count_for(static_cast<int>(std::min(wanted, 1e6)),
                                                             batch.sources.size()));
        std::vector<std::unique_ptr<FileConversion>> conversions;
        const std::size_t window_bytes = window_of(window);
        const std::vector<std::size_t> pieces = pieces_of(piece);
        for (int w = 0; w < workers.size(); ++w) {
            conversions.emplace_back(new FileConversion(
                substitution, window_bytes, pieces, workers.pace(w), replace, umask));
        }
        const lorvane::ThreadPool::Task convert = [&](int worker, std::size_t begin, std::size_t end,
                                                      lorvane::Pace&) {
            FileConversion& own = *conversions[static_cast<std::size_t>(worker)];
            for (std::size_t k = begin; k < end; ++k) {
                if (!batch.missing[k])
                    own.convert(batch.sources[k], batch.targets[k], batch.given[k], batch.outcomes[k]);
            }
        };
        const std::function<void()> waiting = [&] {
            double files = 0;
            double bytes = 0;
            for (const auto& conversion : conversions) {
                files += static_cast<double>(conversion->files_done());
                bytes += static_cast<double>(conversion->disk_done());
            }
            report(progress, files, bytes);
        };
        workers.run(batch.sources.size(), 1, convert, waiting);
        // Each worker's last batch goes in place, synced on the workers.
        const lorvane::ThreadPool::Task flush = [&](int, std::size_t begin, std::size_t end,
                                                    lorvane::Pace&) {
            for (std::size_t k = begin; k < end; ++k) conversions[k]->flush();
        };
        workers.run(conversions.size(), 1, flush, waiting);
        return outcome_list(batch.outcomes);
    });
}
