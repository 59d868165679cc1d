#include "cli/calc_cli.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "cli/calc_answer.h"
#include "cli/calc_output.h"
#include "cli/calc_request.h"

namespace cli {

namespace {

// A descriptor left non-blocking by whoever started us: wait until it is ready.
bool WaitFor(int fd, short events) {
  struct pollfd p = {fd, events, 0};
  while (poll(&p, 1, -1) < 0)
    if (errno != EINTR) return false;
  return true;
}

// A request line longer than this is refused without being kept whole, so
// that memory stays bounded whatever the input holds. Its line end, LF or
// CR LF, is not counted.
constexpr std::size_t MaxLineBytes = 1 << 20;

// One line of the input without its line end; for a line longer than
// MaxLineBytes, no text and its length.
struct InputLine {
  std::string_view text;
  std::size_t tooLongBytes = 0;
};

// Reads blocks of a file descriptor and hands out their lines.
class FdSource {
 public:
  explicit FdSource(int fd) : fd_(fd), buffer_(BlockSize) {}

  // The next line; false at the end of the input, or where it could not be read.
  bool Next(InputLine& line) {
    line = InputLine{};
    for (;;) {
      const char* start = buffer_.data() + begin_;
      const char* end = lineEnd_ != nullptr ? lineEnd_ : FindLineEnd();
      lineEnd_ = nullptr;
      if (end != nullptr) {
        const auto length = static_cast<std::size_t>(end - start);
        begin_ += length + 1;
        return Give(line, std::string_view(start, length));
      }
      if (atEnd_) {
        if (begin_ == end_) return error_ == 0 && skipped_ != 0 ? Give(line, {}) : false;
        // A last line without its line end.
        const std::string_view last(start, end_ - begin_);
        begin_ = end_;
        return Give(line, last);
      }
      // Past the limit the line is only counted: what it held is let go.
      if (end_ - begin_ > MaxLineBytes) {
        skippedEndsInCr_ = buffer_[end_ - 1] == '\r';
        skipped_ += end_ - begin_;
        begin_ = end_;
      }
      Fill();
    }
  }

  // Why the input could not be read (an errno value); 0 when it could.
  int ReadError() const { return error_; }

  // Whether Next would return without waiting for more input. The line end
  // found here is kept for Next, which would look for it again.
  bool Ready() {
    if (atEnd_) return true;
    lineEnd_ = FindLineEnd();
    return lineEnd_ != nullptr;
  }

 private:
  static constexpr std::size_t BlockSize = 1 << 16;

  // The line, or its length where it, with what was let go of it, is too long.
  bool Give(InputLine& line, std::string_view text) {
    std::size_t length = skipped_ + text.size();
    if (length != 0 && (text.empty() ? skippedEndsInCr_ : text.back() == '\r')) --length;
    skipped_ = 0;
    if (length > MaxLineBytes) {
      line.tooLongBytes = length;
    } else {
      line.text = text;
    }
    return true;
  }

  const char* FindLineEnd() const {
    return static_cast<const char*>(std::memchr(buffer_.data() + begin_, '\n', end_ - begin_));
  }

  void Fill() {
    // Keep the start of the unfinished line; grow only for a line longer than the buffer.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (buffer_.size() - end_ < BlockSize / 2) buffer_.resize(buffer_.size() * 2);
    for (;;) {
      const ssize_t got = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
      if (got > 0) {
        end_ += static_cast<std::size_t>(got);
        return;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd_, POLLIN)) continue;
      // The end, or input that cannot be read (a folder, a closed descriptor,
      // an I/O error): no more requests, and the reason kept for the status.
      if (got < 0) error_ = errno;
      atEnd_ = true;
      return;
    }
  }

  int fd_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  std::size_t skipped_ = 0;       // of the line being read, let go past the limit
  bool skippedEndsInCr_ = false;  // the last byte let go: the CR of a CR LF, maybe
  int error_ = 0;
  bool atEnd_ = false;
  const char* lineEnd_ = nullptr;  // of the next line, where Ready found it
};

// Where answers and errors go.
class FdSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void Write(std::string_view text) {
    while (!text.empty() && !failed_) {
      const ssize_t put = write(fd_, text.data(), text.size());
      if (put > 0) {
        text.remove_prefix(static_cast<std::size_t>(put));
      } else if (put < 0 && errno == EINTR) {
        continue;
      } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd_, POLLOUT)) {
        continue;
      } else {
        failed_ = true;
      }
    }
  }
  bool failed() const { return failed_; }

 private:
  int fd_;
  bool failed_ = false;
};

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Its words are not looked at, so only a --json of the command line asks for
// an object.
std::string TooLongMessage(std::size_t bytes) {
  return "line too long (" + std::to_string(bytes) + " bytes, at most " +
         std::to_string(MaxLineBytes) + ")";
}

bool AsksForJson(const std::vector<std::string_view>& words, bool already) {
  return already ||
         std::any_of(words.begin(), words.end(), [](std::string_view w) { return w == "--json"; });
}

// One run of velmor-calc: its outputs and the buffers that every request line reuses.
class Session {
 public:
  Session(FdSink& out, FdSink& err) : out_(out), err_(err) {}

  int Run(const std::vector<std::string>& args, FdSource& in) {
    const std::vector<std::string_view> argWords(args.begin(), args.end());
    ParseRequest(argWords, CalcRequest{}, request(), error_);
    int status = StatusResults;
    if (!error_.empty()) {
      // The same object a request line with this error gets, wherever --json stands.
      status = Usage(error_, AsksForJson(argWords, false), 0);
    } else if (request().fromStdin) {
      const CalcRequest base = request();
      status = AnswerLines(base, in);
      if (in.ReadError() != 0) {
        Error(0, std::string("cannot read standard input: ") + std::strerror(in.ReadError()));
        status = StatusInputOutput;
      }
    } else {
      status = Answer(0);
    }
    Flush();
    return status;
  }

 private:
  void Flush() {
    if (buffer_.empty()) return;
    out_.Write(buffer_.view());
    buffer_.clear();
  }

  // Errors go out at once, after the answers before them.
  void Error(int line, std::string_view message) {
    Flush();
    errorLine_.clear();
    AppendErrorLine(errorLine_, line, message);
    err_.Write(errorLine_.view());
  }

  // A bad line is answered where its answer would have gone, so that with
  // --json every line gets its one object.
  int Usage(const std::string& message, bool json, int line) {
    if (json) {
      AppendJsonAnswer(buffer_, UsageAnswer(message));
    } else {
      Error(line, message);
    }
    return StatusUsage;
  }

  // The request is parsed into the answer, which answers it in place.
  CalcRequest& request() { return answer_.request; }

  int Answer(int line) {
    if (request().help || request().version) {
      buffer_ += request().help ? std::string_view(CalcUsageText()) : CalcVersionText;
      return StatusResults;
    }
    AnswerRequest(answer_.request, answer_);
    if (answer_.request.json) {
      AppendJsonAnswer(buffer_, answer_);
    } else if (answer_.status == StatusResults) {
      AppendTextAnswer(buffer_, answer_);
    } else {
      Error(line, answer_.error);
    }
    return answer_.status;
  }

  int AnswerLine(const CalcRequest& base, int line) {
    ParseRequest(words_, base, request(), error_);
    // Whether the words asked for JSON matters only to a line that is refused.
    const auto json = [&] { return AsksForJson(words_, base.json); };
    if (!error_.empty()) return Usage(error_, json(), line);
    if (request().fromStdin) return Usage("- cannot stand on a request line", json(), line);
    // Their plain text would break the one JSON object a line.
    if (request().help || request().version)
      return Usage("--help and --version belong on the command line", json(), line);
    return Answer(line);
  }

  int AnswerLines(const CalcRequest& base, FdSource& in) {
    int worst = StatusResults;
    InputLine line;
    for (int number = 1; in.Next(line); ++number) {
      // The byte-order mark an editor may put at the start of a text file.
      if (number == 1 && line.text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        line.text.remove_prefix(ByteOrderMark.size());
      if (line.tooLongBytes != 0) {
        worst = std::max(worst, Usage(TooLongMessage(line.tooLongBytes), base.json, number));
      } else {
        SplitRequestWords(line.text, words_);
        if (!words_.empty()) worst = std::max(worst, AnswerLine(base, number));
      }
      // A script that writes a request and waits for its answer gets it now;
      // a file or a busy pipe gets its answers in blocks.
      if (!in.Ready() || buffer_.size() >= FlushSize) Flush();
    }
    return worst;
  }

  static constexpr std::size_t FlushSize = 1 << 16;

  FdSink& out_;
  FdSink& err_;
  OutputBuffer buffer_, errorLine_;
  std::vector<std::string_view> words_;  // into the line being answered
  std::string error_;                    // of the request words
  CalcAnswer answer_;
};

}  // namespace

void SplitRequestWords(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  // Most characters are above the blank: one comparison tells them.
  const auto blank = [](char c) {
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r');
  };
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p < end) {
    while (p < end && blank(*p)) ++p;
    const char* start = p;
    while (p < end && !blank(*p)) ++p;
    if (p > start) words.emplace_back(start, static_cast<std::size_t>(p - start));
  }
  if (!words.empty() && words.front()[0] == '#') words.clear();
}

int RunCalcOnFiles(const std::vector<std::string>& args, int in, int out, int err,
                   bool& outputFailed) {
  FdSource source(in);
  FdSink outSink(out), errSink(err);
  Session session(outSink, errSink);
  const int status = session.Run(args, source);
  outputFailed = outSink.failed();
  return status;
}

}  // namespace cli
