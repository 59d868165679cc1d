/*
 * Exercises reading, formatting, saving and cleaning up around a settings file of four numbers and
 * three tags, one to a line. The first tests work on streams in memory: bytes go in through
 * ReadFrom, Describe turns the result into text to compare, and FormatSettings is checked as the
 * way back. The SettingsFileTest cases then use real files in a temporary folder and compare
 * contents, modes, owners and the names left behind. Cases that need files or links of another
 * user run only as root and are otherwise reported as skipped.
 */
#include "core/settings/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/fresh_case.h"
#include "tests/temp_dir.h"

namespace {

using shell::FormatSettings;
using shell::ReadSettings;
using shell::Settings;

// Takes ints so that the tables can hold plain decimal numbers; the casts keep the low eight bits,
// so a value outside 0 to 255 would wrap here unnoticed. The tags are stored uncut, which lets the
// FormatSettings tests pass in ones that are too long.
Settings Make(int ws, int in, int scr, int res, std::string scheme, std::string tol,
              std::string net) {
  Settings s;
  s.WorksheetAttr = static_cast<std::uint8_t>(ws);
  s.InputAttr = static_cast<std::uint8_t>(in);
  s.ScreenAttr = static_cast<std::uint8_t>(scr);
  s.ResultAttr = static_cast<std::uint8_t>(res);
  s.SchemeTag = std::move(scheme);
  s.ToleranceText = std::move(tol);
  s.NetworkTag = std::move(net);
  return s;
}

// The backslash is escaped along with control and high bytes, so a tag that holds the four
// characters \x0D cannot be mistaken for one that holds a real CR.
std::string Visible(const std::string& bytes) {
  std::string out;
  // Read as unsigned, the byte 0xB3 is 179 and prints as \xB3. As a negative char it would be
  // widened to FFFFFFB3 and cut off by the eight-byte buffer.
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// Failures then show which value differs and any control bytes in the tags.
std::string Describe(const Settings& s) {
  // to_string takes the attributes as numbers, so 30 prints as digits and not as a control
  // character. The tests compare these strings in place of the structs, and the brackets make
  // blanks at either end of a tag visible.
  return std::to_string(s.WorksheetAttr) + " " + std::to_string(s.InputAttr) + " " +
         std::to_string(s.ScreenAttr) + " " + std::to_string(s.ResultAttr) + " [" +
         Visible(s.SchemeTag) + "] [" + Visible(s.ToleranceText) + "] [" + Visible(s.NetworkTag) +
         "]";
}

// The stream takes the string with its length, so a NUL inside the bytes reaches the reader and
// does not end the input.
Settings ReadFrom(const std::string& bytes) {
  std::istringstream in(bytes);
  return ReadSettings(in);
}

const std::string YelFile = "30\r\n126\r\n112\r\n30\r\nYel\r\n1%\r\nPi\r\n";
// The settings that YelFile stands for. The two must change together, because the read, format and
// load tests compare one against the other.
const Settings YelSettings = Make(30, 126, 112, 30, "Yel", "1%", "Pi");

struct ReadCase {
  const char* name;
  // A std::string and not a char pointer, since some rows hold NUL bytes and use the s suffix to
  // keep what follows them.
  std::string file;
  Settings expected;
};

TEST(ReadSettings, Table) {
  using namespace std::string_literals;
  // Three rules explain most rows. Numbers wrap modulo 256: 286 gives 30, and -226 gives 256 - 226
  // = 30. The first line that is no number leaves its own field and those after it at zero or
  // empty, even if later lines are good. Blank lines are skipped while numbers are sought, but a
  // blank line where a tag is due is an empty tag.
  const std::vector<ReadCase> cases = {
      {"first run, colour", YelFile, YelSettings},
      {"first run, monochrome", "7\r\n112\r\n112\r\n7\r\nMon\r\n1%\r\nPi\r\n",
       Make(7, 112, 112, 7, "Mon", "1%", "Pi")},
      {"bare LF reads like CR LF", "30\n126\n112\n30\nYel\n1%\nPi\n", YelSettings},
      {"last line without line end", "30\r\n126\r\n112\r\n30\r\nYel\r\n1%\r\nPi", YelSettings},
      {"file cut between CR and LF", "30\r\n126\r\n112\r\n30\r\nYel\r\n1%\r\nPi\r", YelSettings},
      {"modulo 256", "286\r\n256\r\n511\r\n-1\r\n", Make(30, 0, 255, 255, "", "", "")},
      {"signs", "+30\r\n-226\r\n-0\r\n+0\r\n", Make(30, 30, 0, 0, "", "", "")},
      {"blanks, tabs and trailing words", "  30 junk\r\n\t126\tmore\r\n 112  \r\n30\r\nYel\r\n",
       Make(30, 126, 112, 30, "Yel", "", "")},
      {"empty line among the numbers is skipped",
       "30\r\n\r\n126\r\n \r\n112\r\n30\r\nYel\r\n1%\r\nPi\r\n", YelSettings},
      {"an empty line moves the numbers up onto the tag",
       "30\r\n\r\n112\r\n30\r\nYel\r\n1%\r\nPi\r\n", Make(30, 112, 30, 0, "", "", "")},
      {"empty tag line is a value, not skipped", "30\r\n126\r\n112\r\n30\r\n\r\n1%\r\nPi\r\n",
       Make(30, 126, 112, 30, "", "1%", "Pi")},
      {"lower-case scheme tag kept as read", "30\r\n126\r\n112\r\n30\r\nyel\r\n1%\r\nPi\r\n",
       Make(30, 126, 112, 30, "yel", "1%", "Pi")},
      {"blanks after tags: scheme cut to 3, others kept",
       "30\r\n126\r\n112\r\n30\r\nYel   \r\n1%   \r\nPi  \r\n",
       Make(30, 126, 112, 30, "Yel", "1%   ", "Pi  ")},
      {"long tolerance cut to 5", "30\r\n126\r\n112\r\n30\r\nYel\r\n10%xyz\r\nRdiv\r\n",
       Make(30, 126, 112, 30, "Yel", "10%xy", "Rdiv")},
      {"five-character tags exactly", "30\r\n126\r\n112\r\n30\r\nMon\r\nExact\r\nVdiv1\r\n",
       Make(30, 126, 112, 30, "Mon", "Exact", "Vdiv1")},
      {"short file", "30\r\n126\r\n", Make(30, 126, 0, 0, "", "", "")},
      {"number at end of file without line end", "30", Make(30, 0, 0, 0, "", "", "")},
      {"only line ends", "\r\n\r\n\n", Settings{}},
      {"empty file", "", Settings{}},
      {"word on line 2 is no number", "30\r\nabc\r\n112\r\n30\r\nYel\r\n1%\r\nPi\r\n",
       Make(30, 0, 0, 0, "", "", "")},
      {"digits then letters", "30\r\n12abc\r\n112\r\n30\r\nYel\r\n1%\r\nPi\r\n",
       Make(30, 0, 0, 0, "", "", "")},
      {"sign alone", "30\r\n126\r\n-\r\n30\r\nYel\r\n1%\r\nPi\r\n",
       Make(30, 126, 0, 0, "", "", "")},
      {"hexadecimal is no decimal integer", "$1E\r\n126\r\n112\r\n30\r\nYel\r\n1%\r\nPi\r\n",
       Settings{}},
      {"NUL before a number",
       "30\r\n126\r\n112\r\n\0"s
       "30\r\nYel\r\n1%\r\nPi\r\n",
       Make(30, 126, 112, 0, "", "", "")},
      {"NUL and control bytes are tag characters",
       "30\r\n126\r\n112\r\n30\r\nY\0l\r\n\x01\x1A%\r\n\0\0\r\n"s,
       Make(30, 126, 112, 30, "Y\0l"s, "\x01\x1A%", "\0\0"s)},
      {"high bytes", "30\r\n126\r\n112\r\n30\r\n\xB3\xFF\r\n1%\r\nPi\r\n",
       Make(30, 126, 112, 30, "\xB3\xFF", "1%", "Pi")},
      // A UTF-8 byte-order mark at the start is skipped; anywhere else, or cut
      // short, it is what it is: no number.
      {"byte-order mark", "\xEF\xBB\xBF" + YelFile, YelSettings},
      {"byte-order mark before a blank line", "\xEF\xBB\xBF\r\n" + YelFile, YelSettings},
      {"byte-order mark alone", "\xEF\xBB\xBF", Settings{}},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + YelFile, Settings{}},
      {"byte-order mark cut short", "\xEF\xBB" + YelFile, Settings{}},
      {"byte-order mark on line 2",
       "30\r\n\xEF\xBB\xBF"
       "126\r\n112\r\n30\r\nYel\r\n",
       Make(30, 0, 0, 0, "", "", "")},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + Visible(c.file));
    // Comparing the described texts makes a failure print both sets of values in full.
    EXPECT_EQ(Describe(ReadFrom(c.file)), Describe(c.expected));
  }
}

// Every line end a converted or hand-edited file may have: read as the same
// values, written back with CR LF.
TEST(ReadSettings, LineEndMixes) {
  struct Case {
    const char* name;
    std::string file;
    Settings expected;
  };
  // What most rows must give whatever their line ends. Rows that differ do so because an extra
  // line end makes an empty tolerance, which moves 5% into the network tag and leaves T unread.
  const Settings t = Make(7, 112, 112, 7, "Mon", "5%", "T");
  // A CR ends a line, alone or with an LF after it, and CR CR LF counts as one end. So CR CR
  // before a 5 is two ends with an empty line between, and CR CR CR LF is a lone CR followed by
  // one CR CR LF.
  const std::vector<Case> cases = {
      {"CR LF", "7\r\n112\r\n112\r\n7\r\nMon\r\n5%\r\nT\r\n", t},
      {"LF", "7\n112\n112\n7\nMon\n5%\nT\n", t},
      {"CR alone", "7\r112\r112\r7\rMon\r5%\rT\r", t},
      {"CR alone, no last line end", "7\r112\r112\r7\rMon\r5%\rT", t},
      {"one CR line inside CR LF", "7\r\n112\r\n112\r\n7\rMon\r\n5%\r\nT\r\n", t},
      {"one CR line among the tags", "7\r\n112\r\n112\r\n7\r\nMon\r5%\r\nT\r\n", t},
      {"each kind once", "7\n112\r112\r\n7\r\r\nMon\n5%\rT\r\n", t},
      {"CR CR LF is one line end", "7\r\r\n112\r\r\n112\r\r\n7\r\r\nMon\r\r\n5%\r\r\nT\r\r\n", t},
      {"CR CR LF after the tolerance", "7\r\n112\r\n112\r\n7\r\nMon\r\n5%\r\r\nT\r\n", t},
      {"CR CR is two, an empty line between", "7\r\n112\r\n112\r\n7\r\nMon\r\r5%\r\nT\r\n",
       Make(7, 112, 112, 7, "Mon", "", "5%")},
      {"CR CR among the colours is skipped like any empty line",
       "7\r\r112\r\r112\r\r7\r\nMon\r\n5%\r\nT\r\n", t},
      {"CR CR CR LF is a lone CR and one end", "7\r\n112\r\n112\r\n7\r\nMon\r\r\r\n5%\r\nT\r\n",
       Make(7, 112, 112, 7, "Mon", "", "5%")},
      {"LF CR is two ends", "7\r\n112\r\n112\r\n7\r\nMon\n\r5%\r\nT\r\n",
       Make(7, 112, 112, 7, "Mon", "", "5%")},
      {"a long tag line ended by a CR alone", "7\r112\r112\r7\rMonday\r5%\rT\r", t},
      {"a CR alone after a trailing word", "7 x\r112 y\r112\r7\rMon\r5%\rT\r", t},
      {"a file cut inside CR CR LF", "7\r\n112\r\n112\r\n7\r\nMon\r\n5%\r\nT\r\r", t},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + Visible(c.file));
    const Settings read = ReadFrom(c.file);
    EXPECT_EQ(Describe(read), Describe(c.expected));
    // Whatever line ends came in, the formatted text must be the same as for the expected
    // settings, and reading that text once more must change nothing.
    EXPECT_EQ(Visible(FormatSettings(read)), Visible(FormatSettings(c.expected)));
    EXPECT_EQ(Describe(ReadFrom(FormatSettings(read))), Describe(c.expected));
  }
}

// A line end found across the reader's 4 KB blocks is the same line end.
TEST(ReadSettings, LineEndsAcrossBlocks) {
  const std::string tail = "112\r\n112\r\n7\r\nMon\r\n5%\r\nT\r\n";
  // The 7 and its blanks take pad + 1 bytes, so the CR CR LF starts at offsets 4089 to 4097. With
  // pad 4093 the LF is the first byte past 4096, with 4094 the second CR is, and with 4095 the
  // whole line end is.
  for (std::size_t pad = 4088; pad <= 4096; ++pad) {
    SCOPED_TRACE(pad);
    const std::string head = "7" + std::string(pad, ' ');
    EXPECT_EQ(Describe(ReadFrom(head + "\r\r\n" + tail)),
              Describe(Make(7, 112, 112, 7, "Mon", "5%", "T")));
    // Dropping the 7 leaves just the blanks, which fall beyond the three characters kept of the
    // scheme tag. The CR CR after them is two line ends, so the tolerance is empty and 5% lands in
    // the network tag.
    EXPECT_EQ(Describe(ReadFrom("7\r\n112\r\n112\r\n7\r\n" + std::string("Mon") + head.substr(1) +
                                "\r\r5%\r\nT\r\n")),
              Describe(Make(7, 112, 112, 7, "Mon", "", "5%")));
  }
}

TEST(ReadSettings, FailedStreamGivesDefaults) {
  // The bytes are a good file, so defaults can come only from the reader heeding the state the
  // stream was in before the first read.
  std::istringstream in(YelFile);
  in.setstate(std::ios::failbit);
  EXPECT_EQ(Describe(ReadSettings(in)), Describe(Settings{}));
}

TEST(ReadSettings, NumberOf200000Digits) {
  // 10^8 is a multiple of 256, so only the last eight digits decide the attribute.
  const std::string huge = std::string(199992, '9') + "00000286";
  ASSERT_EQ(huge.size(), 200000u);
  // 286 modulo 256 is 30, and the negated number gives 256 - 30 = 226. No built-in integer holds
  // 200000 digits, so the reader has to reduce the number as it goes or keep just its end.
  const Settings s =
      ReadFrom(huge + "\r\n-" + huge + "\r\n112\r\n" + huge + "\r\nYel\r\n1%\r\nPi\r\n");
  EXPECT_EQ(Describe(s), Describe(Make(30, 226, 112, 30, "Yel", "1%", "Pi")));
}

// Serves head, then count copies of fill, then tail, without ever holding the
// filler, and tells how far the reader got.
class GeneratedBuf : public std::streambuf {
 public:
  GeneratedBuf(std::string head, char fill, std::size_t count, std::string tail)
      : head_(std::move(head)), tail_(std::move(tail)), fill_(fill), count_(count) {}
  // Bytes generated so far less those still unread in the current chunk. Before the first read the
  // two pointers are both null and next_ is zero, so the result is zero.
  std::size_t Consumed() const { return next_ - static_cast<std::size_t>(egptr() - gptr()); }

 protected:
  // Called by the stream when its chunk is used up. It builds the next chunk of at most 4096 bytes
  // from whichever of the three parts next_ lies in, and returns its first byte without consuming
  // it, as the streambuf contract asks.
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::size_t fillEnd = head_.size() + count_;
    const std::size_t total = fillEnd + tail_.size();
    chunk_.clear();
    // One chunk may span parts: with a head of 3 bytes, the first pass takes those 3 and the
    // second takes up to 4093 of the filler. Each pass takes at least one byte, so the loop ends
    // when the chunk is full or the data is out.
    while (chunk_.size() < 4096 && next_ < total) {
      const std::size_t room = 4096 - chunk_.size();
      std::size_t take;
      if (next_ < head_.size()) {
        take = std::min(room, head_.size() - next_);
        chunk_.append(head_, next_, take);
      } else if (next_ < fillEnd) {
        take = std::min(room, fillEnd - next_);
        chunk_.append(take, fill_);
      } else {
        take = std::min(room, total - next_);
        chunk_.append(tail_, next_ - fillEnd, take);
      }
      next_ += take;
    }
    // The get area has to be set again after each refill, because the string may have moved its
    // bytes. At the end of the data the chunk is empty, &chunk_[0] is then its terminating NUL,
    // and the three equal pointers leave nothing to read.
    setg(&chunk_[0], &chunk_[0], &chunk_[0] + chunk_.size());
    return chunk_.empty() ? traits_type::eof() : traits_type::to_int_type(chunk_[0]);
  }

 private:
  std::string head_, tail_;
  char fill_;
  std::size_t count_;
  // Position in the whole generated stream, counted over head, filler and tail together; it runs
  // ahead of the reader by what is left in the chunk.
  std::size_t next_ = 0;
  std::string chunk_;
};

constexpr std::size_t TenMegabytes = 10u * 1024 * 1024;

struct LongLineCase {
  const char* name;
  std::string head;
  char fill;
  std::string tail;
  Settings expected;
};

TEST(ReadSettings, TenMegabyteLines) {
  // The row of sevens can be checked by hand: 10^8 is a multiple of 256, so only the last eight
  // digits count, and 77777777 is 303819 * 256 + 113. In the last row the blanks are part of the
  // tag, and three of them fill it up to five characters.
  const std::vector<LongLineCase> cases = {
      {"after a number", "30 ", 'x', "\r\n126\r\n112\r\n30\r\nYel\r\n1%\r\nPi\r\n", YelSettings},
      {"a number without end", "", '7', "", Make(113, 0, 0, 0, "", "", "")},
      {"blank lines before a number", "30\r\n", '\n', "126\r\n112\r\n30\r\nYel\r\n1%\r\nPi\r\n",
       YelSettings},
      {"scheme line", "30\r\n126\r\n112\r\n30\r\nYel", 'x', "\r\n1%\r\nPi\r\n", YelSettings},
      {"tolerance line without end", "30\r\n126\r\n112\r\n30\r\nYel\r\n1%", ' ', "",
       Make(30, 126, 112, 30, "Yel", "1%   ", "")},
  };
  for (const LongLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    GeneratedBuf buf(c.head, c.fill, TenMegabytes, c.tail);
    std::istream in(&buf);
    // A steady clock is not moved by changes of the system time. Five seconds is ample for one
    // pass over ten megabytes, but not for a reader whose work grows with the square of the line
    // length.
    const auto start = std::chrono::steady_clock::now();
    const Settings s = ReadSettings(in);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(Describe(s), Describe(c.expected));
    EXPECT_LT(took.count(), 5.0);
  }
}

TEST(ReadSettings, StopsOnceTheNetworkTagIsTaken) {
  const std::string head = "30\r\n126\r\n112\r\n30\r\nYel\r\n1%\r\n";
  // The filler is 2^40 bytes, so a reader that looked for the end of the last line would not come
  // back in any useful time. The shift needs a 64-bit size_t. The tag is complete after five
  // characters, Rdiv and the first x.
  GeneratedBuf buf(head + "Rdiv", 'x', std::size_t{1} << 40, "");
  std::istream in(&buf);
  EXPECT_EQ(Describe(ReadSettings(in)), Describe(Make(30, 126, 112, 30, "Yel", "1%", "Rdivx")));
  // The reader may look one small buffer ahead, no further.
  EXPECT_LE(buf.Consumed(), head.size() + 64 * 1024);
}

TEST(FormatSettings, FirstRunFiles) {
  EXPECT_EQ(FormatSettings(YelSettings), YelFile);
  EXPECT_EQ(FormatSettings(Make(7, 112, 112, 7, "Mon", "1%", "Pi")),
            "7\r\n112\r\n112\r\n7\r\nMon\r\n1%\r\nPi\r\n");
}

// Numbers are written without padding, and an empty tag still gets its own line end. The text thus
// has seven lines, and a reader finds each tag in its place.
TEST(FormatSettings, AttributesInPlainDecimal) {
  EXPECT_EQ(FormatSettings(Make(0, 255, 9, 100, "", "", "")),
            "0\r\n255\r\n9\r\n100\r\n\r\n\r\n\r\n");
}

// Each tag is cut at its limit, 3 characters for the scheme and 5 for the other two, and also at
// an LF. "Rdiv\nX" would otherwise put the X on an eighth line.
TEST(FormatSettings, TagsKeepTheirMaximumAndStayOnOneLine) {
  EXPECT_EQ(FormatSettings(Make(30, 126, 112, 30, "Yellow", "10%xyz", "Rdiv\nX")),
            "30\r\n126\r\n112\r\n30\r\nYel\r\n10%xy\r\nRdiv\r\n");
}

TEST(FormatSettings, RoundTrip) {
  using namespace std::string_literals;
  // These tags are within their limits and free of line ends, so nothing may be lost. Blanks
  // before, after or alone in a tag count as content, and so do NUL and high bytes.
  const std::vector<Settings> cases = {
      YelSettings,
      Settings{},
      Make(255, 0, 128, 1, "Gry", "Exact", "Vdiv"),
      Make(7, 112, 112, 7, "   ", "1%   ", " Pi"),
      Make(5, 6, 7, 8, "\0\0\0"s, "\x1A", "\xB3\xC4"),
  };
  for (const Settings& s : cases) {
    SCOPED_TRACE(Describe(s));
    EXPECT_EQ(Describe(ReadFrom(FormatSettings(s))), Describe(s));
  }
}

// A CR would end the line when read back: the tag is cut there.
TEST(FormatSettings, ATagIsCutAtACr) {
  // The cut is at the first CR wherever it stands: "A\rB" keeps A, "\r1%" keeps nothing but still
  // takes a line, and "Min\r" only loses the CR.
  EXPECT_EQ(Visible(FormatSettings(Make(1, 2, 3, 4, "A\rB", "\r1%", "Min\r"))),
            Visible("1\r\n2\r\n3\r\n4\r\nA\r\n\r\nMin\r\n"));
}

// Each test works in a fresh folder of its own.
class SettingsFileTest : public ::testing::Test {
 public:
  // Public, as is CleanUp, while SetUp and TearDown are protected; the table tests hand the
  // fixture itself to testutil::FreshCase. A failed ASSERT returns from this function only, but
  // when it is called from SetUp, GoogleTest then leaves out the test body.
  void Prepare() {
    dir_ = std::make_unique<testutil::TempDir>("velmor_settings");
    ASSERT_FALSE(dir_->path.empty());
  }
  void CleanUp() { dir_.reset(); }

 protected:
  void SetUp() override { Prepare(); }
  void TearDown() override { CleanUp(); }
  std::string Path(const std::string& name) const { return *dir_ / name; }
  // Names directly in the test folder, hidden ones included, so a temporary such as
  // .velmor33.opt.a1b2c3d4 left by a save shows up in the comparison. They are sorted because
  // readdir gives no fixed order. A folder that cannot be opened gives an empty list.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir_->path.c_str())) {
      while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every name under the folder, links not followed, as paths inside it.
  std::set<std::string> AllEntries() const {
    std::set<std::string> names;
    // The iterator does not enter linked folders unless told to, so link loops cannot trap it.
    // Cutting the folder's length plus one also removes the slash, which leaves names like
    // sub/shared.opt.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_->path))
      names.insert(e.path().string().substr(dir_->path.size() + 1));
    return names;
  }
  // Follows links, and gives an empty string for a file that is missing or cannot be read.
  // Comparing with a non-empty text therefore also proves that the file is there.
  static std::string Contents(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream all;
    all << f.rdbuf();
    return all.str();
  }
  // Cuts an existing file to nothing first but keeps its mode and owner. The temporary stream is
  // closed at the end of the statement, so the bytes are in the file before the caller goes on to
  // chmod or save.
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Held by pointer so that a folder can be dropped and another made within a single test.
  std::unique_ptr<testutil::TempDir> dir_;
};

TEST_F(SettingsFileTest, SaveThenLoad) {
  const std::string file = Path("velmor33.opt");
  const Settings s = Make(0x3F, 0x71, 0x71, 0x3F, "Whi", "0.5%", "Vdiv");
  ASSERT_TRUE(shell::SaveSettingsFile(file, s));
  EXPECT_EQ(Contents(file), FormatSettings(s));
  EXPECT_EQ(Describe(shell::LoadSettingsFile(file).settings), Describe(s));
  // Just the one name may be there: a temporary file left beside it would make the list longer.
  EXPECT_EQ(Entries(), std::vector<std::string>{"velmor33.opt"});

  // lstat and not stat, so that a link to a plain file would not pass as a plain file.
  struct stat st {};
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // The mask can only be read by setting it, so it is set to 0 and put back at once. It belongs to
  // the whole process, and no file may be made between the two calls.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // A new file gets 0644 less the mask: 0644 with a mask of 022, 0600 with 077.
  EXPECT_EQ(st.st_mode & 0777, 0644 & ~mask);
}

TEST_F(SettingsFileTest, SaveReplacesALongerFileWhole) {
  const std::string file = Path("velmor33.opt");
  // Far longer than the new text, so any part of the old file that survived the save would show
  // after it.
  Write(file, std::string(5000, 'z'));
  ASSERT_TRUE(shell::SaveSettingsFile(file, YelSettings));
  EXPECT_EQ(Contents(file), YelFile);
}

TEST_F(SettingsFileTest, SaveInTheCurrentFolder) {
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(::chdir(dir_->path.c_str()), 0);
  // The name has no folder part, so the save has to work in the current folder. Results are kept
  // in locals and checked after the way back, because the current folder is shared by the process
  // and a check that returned early would leave later tests in a folder that is then removed.
  const bool saved = shell::SaveSettingsFile("velmor33.opt", YelSettings);
  const bool exists = shell::SettingsFileExists("velmor33.opt");
  const Settings loaded = shell::LoadSettingsFile("velmor33.opt").settings;
  ASSERT_EQ(::chdir(old), 0);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(exists);
  EXPECT_EQ(Describe(loaded), Describe(YelSettings));
  EXPECT_EQ(Entries(), std::vector<std::string>{"velmor33.opt"});
}

TEST_F(SettingsFileTest, SaveOverADirectoryFailsAndLeavesNoStrayFile) {
  const std::string file = Path("velmor33.opt");
  // The folder takes the very name the settings should get. The save must report failure, leave
  // the folder as it is and take away anything it wrote beside it.
  ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
  EXPECT_FALSE(shell::SaveSettingsFile(file, YelSettings));
  EXPECT_EQ(Entries(), std::vector<std::string>{"velmor33.opt"});
  struct stat st {};
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(SettingsFileTest, SaveIntoAMissingFolderFails) {
  // The save does not make the missing folder, which the empty listing confirms. An empty path is
  // refused as well.
  EXPECT_FALSE(shell::SaveSettingsFile(Path("missing/velmor33.opt"), YelSettings));
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(shell::SaveSettingsFile("", YelSettings));
}

// Only root can give a link to another user, as a link someone else planted is.
constexpr uid_t OtherUser = 65534;
// Given as the reason by the tests that skip without root, so that a skipped run is not read as a
// passed one.
constexpr const char* NotRoot =
    "not run as root: a link cannot be given to another user, so no planted link could be made";

// lchown changes the link itself, where chown would follow it and change the target or fail on a
// dangling one. The result is false if either step fails; if only the second does, the link stays,
// still owned by the caller.
bool PlantLink(const std::string& target, const std::string& link) {
  return ::symlink(target.c_str(), link.c_str()) == 0 &&
         ::lchown(link.c_str(), OtherUser, OtherUser) == 0;
}

TEST_F(SettingsFileTest, SaveReplacesASymlinkAndSparesItsTarget) {
  if (::geteuid() != 0) GTEST_SKIP() << NotRoot;
  const std::string target = Path("other.txt");
  const std::string file = Path("velmor33.opt");
  Write(target, "keep me\n");
  // The link belongs to OtherUser while the save runs as root, which makes it someone else's link.
  // It has to give way to a plain file, and the text it led to must stay.
  ASSERT_TRUE(PlantLink(target, file));

  ASSERT_TRUE(shell::SaveSettingsFile(file, YelSettings));
  EXPECT_EQ(Contents(target), "keep me\n");
  struct stat st {};
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(Contents(file), YelFile);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"other.txt", "velmor33.opt"}));
}

// readlink adds no terminating NUL, so the returned length sets the end of the string. A path that
// is missing or is no link gives an empty string, which matches no target in the table below.
std::string LinkTarget(const std::string& path) {
  char buf[4096];
  const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
  return n < 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

// velmor33.opt as the user's own link: followed through every link the user
// owns, and the final file replaced while the links stay.
struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // name -> target, made in order
  std::vector<std::string> folders, files;                 // made before the links
  bool saved;
  std::string written;  // where the settings land; empty: nowhere
};

// When a link of the user's own cannot be followed to a usable file, as in a loop, at a folder or
// into a missing folder, the save fails and the link stays. It is not replaced by a plain file,
// unlike a link owned by somebody else.
TEST_F(SettingsFileTest, TheUsersOwnLinkIsFollowed) {
  const std::vector<LinkCase> cases = {
      {"to a file beside it",
       {{"velmor33.opt", "shared.opt"}},
       {},
       {"shared.opt"},
       true,
       "shared.opt"},
      {"to a file in a folder",
       {{"velmor33.opt", "sub/shared.opt"}},
       {"sub"},
       {"sub/shared.opt"},
       true,
       "sub/shared.opt"},
      {"by an absolute path",
       {{"velmor33.opt", "@/sub/shared.opt"}},
       {"sub"},
       {"sub/shared.opt"},
       true,
       "sub/shared.opt"},
      {"through a linked folder",
       {{"store", "sub"}, {"velmor33.opt", "store/shared.opt"}},
       {"sub"},
       {"sub/shared.opt"},
       true,
       "sub/shared.opt"},
      {"through a chain of links",
       {{"b.opt", "sub/shared.opt"}, {"a.opt", "b.opt"}, {"velmor33.opt", "a.opt"}},
       {"sub"},
       {"sub/shared.opt"},
       true,
       "sub/shared.opt"},
      {"up and over",
       {{"velmor33.opt", "sub/../shared.opt"}},
       {"sub"},
       {"shared.opt"},
       true,
       "shared.opt"},
      // Dangling: the file is made where the link points, if that folder exists.
      {"to a new file", {{"velmor33.opt", "sub/new.opt"}}, {"sub"}, {}, true, "sub/new.opt"},
      {"into a missing folder", {{"velmor33.opt", "missing/new.opt"}}, {}, {}, false, ""},
      {"to itself", {{"velmor33.opt", "velmor33.opt"}}, {}, {}, false, ""},
      {"in a loop", {{"a.opt", "velmor33.opt"}, {"velmor33.opt", "a.opt"}}, {}, {}, false, ""},
      {"to a folder", {{"velmor33.opt", "sub"}}, {"sub"}, {}, false, ""},
      {"to a folder with a slash", {{"velmor33.opt", "sub/"}}, {"sub"}, {}, false, ""},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows reuse names such as velmor33.opt and sub, and mkdir and symlink fail on a name that
    // exists, so each row needs an empty folder.
    const testutil::FreshCase fresh(*this);
    for (const std::string& f : c.folders) ASSERT_EQ(::mkdir(Path(f).c_str(), 0755), 0);
    for (const std::string& f : c.files) Write(Path(f), "old\n");
    for (const auto& link : c.links) {
      // A leading @ stands for the test folder, whose path is not known when the table is written:
      // "@/sub/shared.opt" becomes that path followed by /sub/shared.opt. Other targets are used
      // as they are and stay relative to the link.
      const std::string target =
          link.second[0] == '@' ? dir_->path + link.second.substr(1) : link.second;
      ASSERT_EQ(::symlink(target.c_str(), Path(link.first).c_str()), 0);
    }
    // Taken after the links are made and before the save, so the difference to the later listing
    // is the work of the save alone.
    const std::set<std::string> before = AllEntries();

    EXPECT_EQ(shell::SaveSettingsFile(Path("velmor33.opt"), YelSettings), c.saved);
    // Every link stays as it was, nothing but the written file is new, and
    // no temporary file is left anywhere.
    for (const auto& link : c.links) {
      const std::string target =
          link.second[0] == '@' ? dir_->path + link.second.substr(1) : link.second;
      EXPECT_EQ(LinkTarget(Path(link.first)), target) << link.first;
    }
    // Inserting a name that is already in the set changes nothing. One comparison thus covers a
    // target that is overwritten, like shared.opt, and one that is created, like sub/new.opt.
    std::set<std::string> expected = before;
    if (!c.written.empty()) expected.insert(c.written);
    EXPECT_EQ(AllEntries(), expected);
    if (!c.written.empty()) {
      EXPECT_EQ(Contents(Path(c.written)), YelFile);
      struct stat st {};
      ASSERT_EQ(::lstat(Path(c.written).c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
    }
    for (const std::string& f : c.files) {
      if (f != c.written) {
        EXPECT_EQ(Contents(Path(f)), "old\n") << f;
      }
    }
  }
}

// A link of another user's anywhere on the way is planted: never followed,
// velmor33.opt itself is replaced by a plain file.
TEST_F(SettingsFileTest, ALinkOfAnotherUserOnTheWayIsNeverFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << NotRoot;
  struct Case {
    const char* name;
    // A function and not ready-made paths, because Path must be asked after the row's own folder
    // has been set up. The table is built before that.
    std::function<bool()> plant;
    std::vector<std::string> untouched;  // files that keep "old"
  };
  const std::vector<Case> cases = {
      {"a dangling link", [&] { return PlantLink("victim.opt", Path("velmor33.opt")); }, {}},
      {"the user's link to a planted one",
       [&] {
         Write(Path("victim.opt"), "old\n");
         return PlantLink("victim.opt", Path("planted.opt")) &&
                ::symlink("planted.opt", Path("velmor33.opt").c_str()) == 0;
       },
       {"victim.opt"}},
      {"the user's link through a planted folder link",
       [&] {
         Write(Path("sub/victim.opt"), "old\n");
         return PlantLink("sub", Path("store")) &&
                ::symlink("store/victim.opt", Path("velmor33.opt").c_str()) == 0;
       },
       {"sub/victim.opt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testutil::FreshCase fresh(*this);
    // Made before plant runs, since the last row writes its victim inside sub.
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
    ASSERT_TRUE(c.plant());
    ASSERT_TRUE(shell::SaveSettingsFile(Path("velmor33.opt"), YelSettings));
    struct stat st {};
    ASSERT_EQ(::lstat(Path("velmor33.opt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The test runs as root here, so the new file must belong to root and must not take over the
    // owner of the planted link.
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(Contents(Path("velmor33.opt")), YelFile);
    for (const std::string& f : c.untouched) EXPECT_EQ(Contents(Path(f)), "old\n") << f;
    // This matters for the dangling link only, whose list of untouched files is empty: following
    // it would have created victim.opt. In the other rows the second condition is false and the
    // check passes.
    EXPECT_FALSE(std::filesystem::exists(Path("victim.opt")) && c.untouched.empty());
  }
}

// The new file keeps the old one's permission bits, owner and group.
TEST_F(SettingsFileTest, SaveKeepsTheModeOfTheOldFile) {
  // The owner's write bit is set in each of these modes, without which the save would be refused.
  // chmod is not subject to the umask, so the file has exactly the mode asked for.
  for (mode_t mode : {0600, 0640, 0604, 0666, 0200}) {
    // The trace prints the mode in decimal: 0600 appears as 384.
    SCOPED_TRACE(std::to_string(mode));
    const std::string file = Path("velmor33.opt");
    Write(file, "old\n");
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    ASSERT_TRUE(shell::SaveSettingsFile(file, YelSettings));
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(Contents(file), YelFile);
  }
  // Through the user's own link it is the final file's mode that is kept.
  Write(Path("shared.opt"), "old\n");
  ASSERT_EQ(::chmod(Path("shared.opt").c_str(), 0600), 0);
  // The loop has left a plain file under this name, and symlink does not replace an existing one.
  ASSERT_EQ(::unlink(Path("velmor33.opt").c_str()), 0);
  ASSERT_EQ(::symlink("shared.opt", Path("velmor33.opt").c_str()), 0);
  ASSERT_TRUE(shell::SaveSettingsFile(Path("velmor33.opt"), YelSettings));
  struct stat st {};
  ASSERT_EQ(::stat(Path("shared.opt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(SettingsFileTest, SaveKeepsTheOwnerAndGroupOfTheOldFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "not run as root: a file cannot be given to another user";
  const std::string file = Path("velmor33.opt");
  Write(file, "old\n");
  // A file newly made by root would belong to root, so finding these ids after the save shows that
  // the old ones were kept.
  ASSERT_EQ(::chown(file.c_str(), OtherUser, OtherUser), 0);
  // Writable for others, as root is here.
  ASSERT_EQ(::chmod(file.c_str(), 0646), 0);
  ASSERT_TRUE(shell::SaveSettingsFile(file, YelSettings));
  struct stat st {};
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, OtherUser);
  EXPECT_EQ(st.st_gid, OtherUser);
  EXPECT_EQ(st.st_mode & 07777, 0646u);
  EXPECT_EQ(Contents(file), YelFile);
}

// No write bit for the user's class, read from the mode as an editor reads it
// (for root too): the file is left byte for byte, with its mode, and no
// temporary file stays.
TEST_F(SettingsFileTest, AFileWithoutOurWriteBitIsLeftAsItIs) {
  struct Case {
    const char* name;
    mode_t mode;
    uid_t owner;  // 0: the test's own user
    gid_t group;
    bool saved;
  };
  const uid_t me = ::geteuid();
  const gid_t myGroup = ::getegid();
  // Just one class of bits counts: the owner's if the file is ours, else the group's if its group
  // is ours, else those for others. So 0466 is refused to its owner although group and others may
  // write, and 0646 is refused when our group owns the file but accepted when neither owner nor
  // group is ours.
  const std::vector<Case> cases = {
      {"own, after chmod a-w", 0444, me, myGroup, false},
      {"own, mode 000", 0000, me, myGroup, false},
      {"own, group and others may write but not the owner", 0466, me, myGroup, false},
      {"own, owner may write only", 0200, me, myGroup, true},
      {"another user's 0644", 0644, OtherUser, OtherUser, false},
      {"another user's 0664, our group", 0664, OtherUser, myGroup, true},
      {"another user's 0646, group not ours", 0646, OtherUser, OtherUser, true},
      {"another user's 0646, our group without its write bit", 0646, OtherUser, myGroup, false},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only root can give a file to another user. Such rows are noted and passed over so that the
    // rest still run; GTEST_SKIP would leave the test at once, so it waits until the end.
    if (c.owner != me && me != 0) {
      skipped += std::string(skipped.empty() ? "" : ", ") + c.name;
      continue;
    }
    // The file of the row before may be read-only or belong to someone else. Removing it takes
    // write permission on the folder alone, while writing over it could fail.
    const std::string file = Path("velmor33.opt");
    ::unlink(file.c_str());
    Write(file, "old\r\n");
    ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    EXPECT_EQ(shell::SaveSettingsFile(file, YelSettings), c.saved);
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(st.st_uid, c.owner);
    // A refused save must leave the old bytes, their CR LF included, and an accepted one must
    // replace them whole.
    EXPECT_EQ(Contents(file), c.saved ? YelFile : "old\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"velmor33.opt"});
  }
  // Through the user's own link it is the final file that is asked.
  ::unlink(Path("velmor33.opt").c_str());
  Write(Path("shared.opt"), "old\r\n");
  // The link's own mode plays no part: the file it leads to has no write bit, so the save is
  // refused and nothing changes.
  ASSERT_EQ(::chmod(Path("shared.opt").c_str(), 0444), 0);
  ASSERT_EQ(::symlink("shared.opt", Path("velmor33.opt").c_str()), 0);
  EXPECT_FALSE(shell::SaveSettingsFile(Path("velmor33.opt"), YelSettings));
  EXPECT_EQ(Contents(Path("shared.opt")), "old\r\n");
  if (!skipped.empty()) GTEST_SKIP() << NotRoot << " (" << skipped << ")";
}

// What a killed save leaves is removed at the next start; nothing else is.
TEST_F(SettingsFileTest, LeftoverTemporariesAreRemoved) {
  // Read once and used both to set the ages and as the time given to the clean-up, so a slow run
  // does not make the files older.
  const std::time_t now = std::time(nullptr);
  struct Case {
    std::string name;
    // Makes the entry at the given path and tells whether that worked, which lets plain files,
    // links and folders share one table.
    std::function<bool(const std::string&)> make;
    std::time_t age;  // seconds since its last change
    bool removed;
  };
  const auto file = [](const std::string& path) {
    std::ofstream(path, std::ios::binary) << "30\r\n";
    return true;
  };
  const auto othersFile = [&](const std::string& path) {
    return file(path) && ::chown(path.c_str(), OtherUser, OtherUser) == 0;
  };
  const auto linkToVictim = [&](const std::string& path) {
    return ::symlink("victim.opt", path.c_str()) == 0;
  };
  const auto folder = [](const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; };
  const bool root = ::geteuid() == 0;
  // A name fits if it is a dot, the settings file's name, a dot and eight lower-case letters or
  // digits. The link, folder and other-user rows fit the pattern and are old enough, so only their
  // kind or owner keeps them. By age, 120 seconds is enough and 30 is not; the exact limit between
  // them is left open here.
  std::vector<Case> cases = {
      {".velmor33.opt.a1b2c3d4", file, 120, true},
      {".velmor33.opt.zzzzzzzz", file, 61 * 60, true},
      {".velmor33.opt.00000000", file, 30, false},  // a save going on now
      {".velmor33.opt.a1b2c3d", file, 120, false},  // not the program's pattern
      {".velmor33.opt.a1b2c3d4e", file, 120, false},
      {".velmor33.opt.A1B2C3D4", file, 120, false},
      {"velmor33.opt.a1b2c3d4", file, 120, false},
      {".other.opt.a1b2c3d4", file, 120, false},
      {".velmor33.opt.link0000", linkToVictim, 120, false},
      {".velmor33.opt.folder00", folder, 120, false},
  };
  if (root) cases.push_back({".velmor33.opt.others00", othersFile, 120, false});
  Write(Path("velmor33.opt"), YelFile);
  Write(Path("victim.opt"), "keep me\n");
  for (const Case& c : cases) {
    ASSERT_TRUE(c.make(Path(c.name))) << c.name;
    // Access and modification time are both put back by the row's age, with zero nanoseconds.
    const struct timespec times[2] = {{now - c.age, 0}, {now - c.age, 0}};
    // The flag sets the times of a link itself. Without it the link would stay new, and would be
    // kept for its age and not for being a link.
    ASSERT_EQ(::utimensat(AT_FDCWD, Path(c.name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }
  shell::RemoveLeftoverTemporaries(Path("velmor33.opt"), now);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct stat st {};
    // lstat does not follow links, so it fails only if the entry itself is gone. The link row
    // would thus notice the removal of the link even with its target still there.
    EXPECT_EQ(::lstat(Path(c.name).c_str(), &st) != 0, c.removed);
  }
  EXPECT_EQ(Contents(Path("velmor33.opt")), YelFile);
  EXPECT_EQ(Contents(Path("victim.opt")), "keep me\n");
  // Placed last, so that without root the other rows have been checked before the test is marked
  // as skipped.
  if (!root) GTEST_SKIP() << "not run as root: no file of another user's could be made";
}

// Through the user's own link the temporaries are beside the final file,
// where a save writes them.
TEST_F(SettingsFileTest, LeftoverTemporariesBesideTheLinkedFile) {
  const std::time_t now = std::time(nullptr);
  ASSERT_EQ(::mkdir(Path("shared").c_str(), 0755), 0);
  Write(Path("shared/velmor33.opt"), YelFile);
  ASSERT_EQ(::symlink("shared/velmor33.opt", Path("velmor33.opt").c_str()), 0);
  // Lies in the shared folder and not beside the link, so the clean-up finds it only by following
  // velmor33.opt first. At 600 seconds it is well past the age that spares a file.
  Write(Path("shared/.velmor33.opt.k1ll3d00"), "30\r\n");
  const struct timespec old[2] = {{now - 600, 0}, {now - 600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, Path("shared/.velmor33.opt.k1ll3d00").c_str(), old, 0), 0);
  shell::RemoveLeftoverTemporaries(Path("velmor33.opt"), now);
  struct stat st {};
  EXPECT_NE(::lstat(Path("shared/.velmor33.opt.k1ll3d00").c_str(), &st), 0);
  EXPECT_EQ(Contents(Path("shared/velmor33.opt")), YelFile);
}

// An empty file counts as existing, since only its kind matters and not its contents.
// "plain/below" uses a plain file as if it were a folder, which is an error other than a missing
// name and must also give false.
TEST_F(SettingsFileTest, ExistsOnlyForAPlainFile) {
  Write(Path("plain"), "");
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
  struct Case {
    std::string path;
    bool exists;
  };
  const std::vector<Case> cases = {
      {Path("plain"), true},
      {Path("folder"), false},
      {Path("missing"), false},
      {Path("plain/below"), false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(shell::SettingsFileExists(c.path), c.exists);
  }
}

TEST_F(SettingsFileTest, LoadSkipsAByteOrderMark) {
  Write(Path("velmor33.opt"), "\xEF\xBB\xBF" + YelFile);
  EXPECT_EQ(Describe(shell::LoadSettingsFile(Path("velmor33.opt")).settings),
            Describe(YelSettings));
}

// A missing file, a folder and an empty path are not told apart in the settings returned: each
// gives the defaults.
TEST_F(SettingsFileTest, LoadWithoutAFileGivesDefaults) {
  EXPECT_EQ(Describe(shell::LoadSettingsFile(Path("missing")).settings), Describe(Settings{}));
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
  EXPECT_EQ(Describe(shell::LoadSettingsFile(Path("folder")).settings), Describe(Settings{}));
  EXPECT_EQ(Describe(shell::LoadSettingsFile("").settings), Describe(Settings{}));
}

// A file stream opened on a folder throws from its first read.
TEST_F(SettingsFileTest, ReadErrorOfAStreamIsTheEndOfTheFile) {
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
  std::ifstream in(Path("folder"), std::ios::binary);
  // On this platform a folder can be opened for reading and the error comes with the first read.
  // Had the open failed, the stream would carry a fail bit and the test would only repeat the one
  // for a failed stream.
  ASSERT_TRUE(in.is_open());
  EXPECT_EQ(Describe(ReadSettings(in)), Describe(Settings{}));
}

TEST_F(SettingsFileTest, LoadDoesNotWaitOnAFifo) {
  // Opening a FIFO for reading normally waits until someone opens it for writing, which nobody
  // does here. A loader that did so would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(Path("velmor33.opt").c_str(), 0644), 0);
  EXPECT_FALSE(shell::SettingsFileExists(Path("velmor33.opt")));
  EXPECT_EQ(Describe(shell::LoadSettingsFile(Path("velmor33.opt")).settings), Describe(Settings{}));
}

}  // namespace
