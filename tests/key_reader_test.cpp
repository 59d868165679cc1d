#include "ui/key_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/keys.h"

namespace {

using ui::Key;
namespace kr = ui::keyreader;

// The pastes read so far, as PasteName shows them.
std::vector<std::string> pastesRead;

std::string PasteName(const ui::Paste& p) {
  return "paste \"" + p.line + "\"" + (p.more ? " and more" : "");
}

std::vector<Key> Drain() {
  std::vector<Key> keys;
  Key key = 0;
  while (kr::Next(key)) {
    keys.push_back(key);
    if (key == ui::KeyPaste) pastesRead.push_back(PasteName(kr::LastPaste()));
  }
  return keys;
}

// Lets every wait run out (after a lone Esc a second one, for the tail).
std::vector<Key> ExpireAll() {
  std::vector<Key> keys;
  for (int i = 0; i < 3 && kr::Pending(); ++i) {
    kr::Expire();
    for (Key k : Drain()) keys.push_back(k);
  }
  EXPECT_FALSE(kr::Pending());
  return keys;
}

// Feeds the pieces one after another, taking keys after each, then lets the
// wait run out for whatever is left.
std::vector<Key> ReadPieces(const std::vector<std::string>& pieces) {
  kr::Reset();
  pastesRead.clear();
  std::vector<Key> keys;
  for (const std::string& piece : pieces) {
    kr::Feed(piece);
    for (Key k : Drain()) keys.push_back(k);
  }
  for (Key k : ExpireAll()) keys.push_back(k);
  return keys;
}

std::string Name(Key k) {
  if (k == ui::KeyPaste) return "paste ";
  if (ui::IsCharKey(k)) return std::string("'") + static_cast<char>(k) + "'";
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(k));
  return text;
}

std::string Names(const std::vector<Key>& keys) {
  std::string out;
  for (Key k : keys) out += Name(k) + " ";
  return out;
}

std::string Visible(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 0x1B) {
      out += "ESC ";
    } else if (u < 0x20 || u >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

struct Case {
  std::string bytes;
  std::vector<Key> keys;
};

// Every row is read whole, a byte at a time, and cut in two at every point:
// a slow link may split a sequence anywhere, and the key must not change.
void ExpectEverySplit(const Case& c) {
  SCOPED_TRACE(Visible(c.bytes));
  EXPECT_EQ(Names(ReadPieces({c.bytes})), Names(c.keys)) << "read whole";
  std::vector<std::string> bytewise;
  for (const char b : c.bytes) bytewise.emplace_back(1, b);
  EXPECT_EQ(Names(ReadPieces(bytewise)), Names(c.keys)) << "a byte at a time";
  for (std::size_t at = 1; at < c.bytes.size(); ++at)
    EXPECT_EQ(Names(ReadPieces({c.bytes.substr(0, at), c.bytes.substr(at)})), Names(c.keys))
        << "cut after " << at << " bytes";
}

TEST(KeyReader, CommonVariantsOfEveryKey) {
  using namespace ui;
  const Case cases[] = {
      // Arrows, CSI and SS3 (cursor-key mode) forms.
      {"\x1b[A", {KeyUp}},
      {"\x1b[B", {KeyDown}},
      {"\x1b[C", {KeyRight}},
      {"\x1b[D", {KeyLeft}},
      {"\x1bOA", {KeyUp}},
      {"\x1bOB", {KeyDown}},
      {"\x1bOC", {KeyRight}},
      {"\x1bOD", {KeyLeft}},
      // Home and End as xterm, vt220/tmux/screen/PuTTY and rxvt send them.
      {"\x1b[1~", {KeyHome}},
      {"\x1b[7~", {KeyHome}},
      {"\x1b[H", {KeyHome}},
      {"\x1bOH", {KeyHome}},
      {"\x1b[4~", {KeyEnd}},
      {"\x1b[8~", {KeyEnd}},
      {"\x1b[F", {KeyEnd}},
      {"\x1bOF", {KeyEnd}},
      {"\x1b[2~", {KeyInsert}},
      {"\x1b[3~", {KeyDelete}},
      {"\x1b[5~", {KeyPgUp}},
      {"\x1b[6~", {KeyPgDn}},
      // F1-F5: xterm, PuTTY and rxvt, the Linux console.
      {"\x1bOP", {KeyF1}},
      {"\x1bOQ", {KeyF2}},
      {"\x1bOR", {KeyF3}},
      {"\x1bOS", {KeyF4}},
      {"\x1b[11~", {KeyF1}},
      {"\x1b[12~", {KeyF2}},
      {"\x1b[13~", {KeyF3}},
      {"\x1b[14~", {KeyF4}},
      {"\x1b[15~", {KeyF5}},
      {"\x1b[[A", {KeyF1}},
      {"\x1b[[B", {KeyF2}},
      {"\x1b[[C", {KeyF3}},
      {"\x1b[[D", {KeyF4}},
      {"\x1b[[E", {KeyF5}},
      {"\x1b[17~", {KeyF6}},
      {"\x1b[21~", {KeyF10}},
      {"\x1b[Z", {KeyShiftTab}},
      // Keypad Enter and the application keypad's characters.
      {"\x1bOM", {KeyEnter}},
      {"\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy",
       {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}},
      {"\x1bOn\x1bOk\x1bOm", {'.', '+', '-'}},
      // Single bytes.
      {"\r", {KeyEnter}},
      {"\n", {KeyEnter}},
      {"\t", {KeyTab}},
      {"\x7f", {KeyBackspace}},
      {"\x08", {KeyBackspace}},
      {"\x0c", {0x0C}},  // Ctrl-L, the repaint
      {std::string(1, '\0'), {}},
  };
  for (const Case& c : cases) ExpectEverySplit(c);
}

TEST(KeyReader, ModifiedFormsAreThePlainKey) {
  using namespace ui;
  const Case cases[] = {
      {"\x1b[1;5D", {KeyLeft}}, {"\x1b[1;2A", {KeyUp}},     {"\x1b[1;8H", {KeyHome}},
      {"\x1b[1;3F", {KeyEnd}},  {"\x1b[1;2P", {KeyF1}},     {"\x1b[1;5Q", {KeyF2}},
      {"\x1b[15;2~", {KeyF5}},  {"\x1b[3;5~", {KeyDelete}}, {"\x1b[5;3~", {KeyPgUp}},
      {"\x1bOd", {KeyLeft}},    {"\x1bOa", {KeyUp}},        {"\x1b[c", {KeyRight}},
      {"\x1b[2$", {KeyInsert}}, {"\x1b[7$", {KeyHome}},     {"\x1b[8^", {KeyEnd}},
      {"\x1b[12^", {KeyF2}},    {"\x1b[13@", {KeyF3}},      {"\x1bO5Q", {KeyF2}},
      {"\x1bO1;2R", {KeyF3}},
  };
  for (const Case& c : cases) ExpectEverySplit(c);
}

// A whole sequence that is no key of this program is dropped: never Esc, never
// text. The "x" after it shows that nothing leaks and the next key is whole.
TEST(KeyReader, UnknownSequencesAreDroppedWhole) {
  const std::vector<std::string> unknown = {
      "\x1b[I",                               // focus in
      "\x1b[O",                               // focus out
      "\x1b[24~",                             // F12
      "\x1b[23$",                             // rxvt Shift-F11
      "\x1b[1;9D",                            // a modifier past Shift-Alt-Ctrl
      "\x1b[1;5:3D",                          // a sub-parameter
      "\x1b[1;5;1D",                          // three numbers
      "\x1b[?1;2c",                           // a device-attributes reply
      "\x1b[?1;2$y",                          // a mode report
      "\x1b[97;5u",                           // a kitty key
      "\x1b[<0;10;5m",                        // an SGR mouse release
      "\x1b[<2;10;5M",                        // the right button
      "\x1b[<32;10;5M",                       // a drag
      "\x1b[<64;10;5M",                       // the wheel
      "\x1b[<0;10M",                          // a report short of its row
      "\x1b[<0;0;5M",                         // column 0
      "\x1b[<0;300;5M",                       // beyond what a click holds
      "\x1b[M#!!",                            // an X10 release and its three bytes
      "\x1b[Ma!!",                            // an X10 wheel turn
      "\x1b[E",                               // keypad 5
      "\x1b[G",                               // PuTTY's keypad 5
      "\x1bOE",                               // keypad 5, application mode
      "\x1bOX",                               // keypad "="
      "\x1b[[F",                              // no such console key
      "\x1b[ q",                              // with an intermediate
      "\x1b[" + std::string(200, '1') + "~",  // too long to be a key
  };
  for (const std::string& bytes : unknown) ExpectEverySplit({bytes + "x", {'x'}});
}

// A left press is a click at its cell, in either form, with any modifier;
// split anywhere it is still one click.
TEST(KeyReader, ALeftPressIsAClickAtItsCell) {
  using namespace ui;
  const Case cases[] = {
      {"\x1b[<0;10;5M", {ClickAt(10, 5)}},
      {"\x1b[<0;1;1M\x1b[<0;1;1m", {ClickAt(1, 1)}},
      {"\x1b[<4;80;25M", {ClickAt(80, 25)}},  // with Shift
      {"\x1b[<16;255;255M", {ClickAt(255, 255)}},
      {"\x1b[M !%", {ClickAt(1, 5)}},  // X10: each byte 32 more than its number
      {"\x1b[M #%x", {ClickAt(3, 5), 'x'}},
      {"1\x1b[<0;23;23M2", {'1', ClickAt(23, 23), '2'}},
      // A report inside a paste is no click: the paste is one key.
      {"\x1b[200~\x1b[<0;3;4M5\x1b[201~", {KeyPaste}},
  };
  for (const Case& c : cases) ExpectEverySplit(c);
  EXPECT_EQ(ClickCol(ClickAt(17, 9)), 17);
  EXPECT_EQ(ClickRow(ClickAt(17, 9)), 9);
  EXPECT_FALSE(IsCharKey(ClickAt(1, 1)));
}

// ESC and a key within the Esc wait are Alt and that key: the plain key.
TEST(KeyReader, AltAndAKeyIsThePlainKey) {
  using namespace ui;
  const Case cases[] = {
      {"\x1bx", {'x'}},
      {"\x1b"
       "1",
       {'1'}},
      {"\x1bt", {'t'}},
      {"\x1b\r", {KeyEnter}},
      {"\x1b\t", {KeyTab}},  // no kcbt of that form: Alt-Tab
      {"\x1b\x7f", {KeyBackspace}},
      {"\x1b\xc3\xa9", {0x82}},  // Alt-é
      {"\x1b\x1b", {KeyEsc}},    // Alt-Esc
      {"\x1b\x1b[A", {KeyUp}},   // rxvt's Alt-Up
      {"\x1b\x1bOQ", {KeyF2}},
      {"\x1b", {KeyEsc}},
      {"\x1bx\x1b", {'x', KeyEsc}},
      // ESC [ and ESC O still start sequences; a paste's start is never Alt's.
      {"\x1b[A", {KeyUp}},
      {"\x1b\x1b[200~5\x1b[201~", {KeyEsc, KeyPaste}},
      // Several keys in one read are all kept.
      {"\x1bOQ\x1bOQ\x1bOQ", {KeyF2, KeyF2, KeyF2}},
      {"1\x1b[12~2\x1b[4~", {'1', KeyF2, '2', KeyEnd}},
      {"a\x1b[1;5Db", {'a', KeyLeft, 'b'}},
      // A sequence broken by a byte outside the grammar: the byte is read afresh.
      {"\x1b[1\r", {KeyEnter}},
      {"\x1b[1\x1b[B", {KeyDown}},
      {"\x1bO\x1bOQ", {KeyF2}},
      {"\x1b[[\x7f", {KeyBackspace}},
      // Cut off at the end: the wait runs out and the piece makes no key.
      {"\x1b[", {}},
      {"\x1bO", {}},
      {"\x1b[15", {}},
      {"\x1b[M !", {}},
  };
  for (const Case& c : cases) ExpectEverySplit(c);
}

// Where terminfo names ESC and a byte as a key (the Linux console's kcbt is
// ESC Tab), that key wins over Alt.
TEST(KeyReader, TerminfosEscAndAByteWinsOverAlt) {
  using namespace ui;
  struct Named {
    std::string sequence;  // empty: none added
    std::string typed;
    std::vector<Key> keys;
  };
  const Named cases[] = {
      {"", "\x1b\t", {KeyTab}},
      {"\x1b\t", "\x1b\t", {KeyShiftTab}},
      {"\x1b\t", "\x1b[Z", {KeyShiftTab}},
      {"\x1b\t", "\t", {KeyTab}},
      {"\x1b\t", "\x1bx", {'x'}},
      {"\x1b[", "\x1b[", {}},  // a sequence's start: not taken
  };
  for (const Named& c : cases) {
    SCOPED_TRACE(Visible(c.sequence) + " then " + Visible(c.typed));
    kr::Reset();
    if (!c.sequence.empty()) kr::AddSequence(c.sequence, KeyShiftTab);
    kr::Feed(c.typed);
    std::vector<Key> keys = Drain();
    for (Key k : ExpireAll()) keys.push_back(k);
    EXPECT_EQ(Names(keys), Names(c.keys));
  }
}

TEST(KeyReader, CharactersInUtf8AndLatin1) {
  const Case utf8[] = {
      {"\xc3\xa9", {0x82}},          // é
      {"\xce\xa9", {0xEA}},          // Ω
      {"\xe2\x96\x88", {0xDB}},      // full block
      {"\xc2\xb1", {0xF1}},          // ±
      {"\xe2\x82\xac", {}},          // €: not in the code page
      {"\xf0\x9f\x98\x80z", {'z'}},  // an emoji
      {"\xc3(", {'('}},              // broken, the next byte read afresh
      {"\xe2\x96(", {'('}},
      {"\xc0\xaf", {}},      // overlong
      {"\xed\xa0\x80", {}},  // a surrogate
      {"\xff\xfe", {}},
      {"\xbf", {}},          // a lone continuation
      {"\xc3", {}},          // cut off
      {"\xe2\x98\xba", {}},  // ☺ would be code 1, a control key: not typed
  };
  ui::keyreader::SetUtf8(true);
  for (const Case& c : utf8) ExpectEverySplit(c);

  const Case latin1[] = {
      {"\xe9", {0x82}}, {"\xb1", {0xF1}}, {"\xc4\xe9", {0x8E, 0x82}}, {"\xc3\xa9", {}}};
  ui::keyreader::SetUtf8(false);
  for (const Case& c : latin1) ExpectEverySplit(c);
  ui::keyreader::SetUtf8(true);
}

// A paste is one key; its first line is kept, a line end ends it, and what
// follows only marks it as having more.
TEST(KeyReader, APasteIsOneKeyWithItsFirstLine) {
  using namespace ui;
  struct PasteCase {
    std::string bytes;
    std::vector<Key> keys;
    std::vector<std::string> pastes;
  };
  const PasteCase cases[] = {
      {"\x1b[200~12.5\x1b[201~", {KeyPaste}, {"paste \"12.5\""}},
      {"\x1b[200~10\n20\n\x1b[201~", {KeyPaste}, {"paste \"10\" and more"}},
      {"\x1b[200~10\r\n\x1b[201~", {KeyPaste}, {"paste \"10\""}},
      {"\x1b[200~\n5\x1b[201~", {KeyPaste}, {"paste \"\" and more"}},
      // Control keys stay as their codes, for the field to refuse.
      {"\x1b[200~1\t2\x1b[201~", {KeyPaste}, {"paste \"1\t2\""}},
      // Keys other than typed ones mean nothing inside.
      {"\x1b[200~\x1bOQ\x1b[15~4\x1b[201~\x1bOQ", {KeyPaste, KeyF2}, {"paste \"4\""}},
      {"\x1b[200~\xce\xa9\x1b[201~", {KeyPaste}, {"paste \"\xea\""}},
      {"\x1b[200~\x1b[201~x", {'x'}, {}},  // nothing pasted: no key
      {"\x1b[201~x", {'x'}, {}},           // an end marker with no paste
      {"\x1b[200~1\x1b[201~\x1b[200~2\x1b[201~",
       {KeyPaste, KeyPaste},
       {"paste \"1\"", "paste \"2\""}},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(Visible(c.bytes));
    EXPECT_EQ(Names(ReadPieces({c.bytes})), Names(c.keys));
    EXPECT_EQ(pastesRead, c.pastes);
    std::vector<std::string> bytewise;
    for (const char b : c.bytes) bytewise.emplace_back(1, b);
    EXPECT_EQ(Names(ReadPieces(bytewise)), Names(c.keys)) << "a byte at a time";
    EXPECT_EQ(pastesRead, c.pastes) << "a byte at a time";
  }
  // A huge first line is kept only as far as makes it too long for any field.
  ReadPieces({"\x1b[200~" + std::string(100000, '7') + "\x1b[201~"});
  ASSERT_EQ(pastesRead.size(), 1u);
  EXPECT_GT(pastesRead[0].size(), 256u);
  EXPECT_LT(pastesRead[0].size(), 300u);
}

TEST(KeyReader, APasteWithoutItsEndEndsWhenTheWaitRunsOut) {
  kr::Reset();
  pastesRead.clear();
  kr::Feed("\x1b[200~7");
  EXPECT_TRUE(Drain().empty());
  EXPECT_TRUE(kr::Pending());
  EXPECT_GT(kr::PendingWaitMs(), 200);
  kr::Expire();
  EXPECT_EQ(Names(Drain()), Names({ui::KeyPaste}));
  EXPECT_EQ(pastesRead, std::vector<std::string>{"paste \"7\""});
  kr::Feed("\x1b[15~");
  EXPECT_EQ(Names(Drain()), Names({ui::KeyF5}));
}

TEST(KeyReader, WaitsShortAfterALoneEscLongerInsideASequence) {
  struct Wait {
    std::string bytes;
    int least, most;
  };
  const Wait waits[] = {
      {"", -1, -1},        {"\x1b", 10, 50},       {"\x1b[", 100, 200},
      {"\x1bO", 100, 200}, {"\x1b[1;5", 100, 200}, {"\x1b[[", 100, 200},
      {"\xc3", 100, 200},  {"\x1bOQ", -1, -1},     {"a", -1, -1},
  };
  for (const Wait& w : waits) {
    SCOPED_TRACE(Visible(w.bytes));
    kr::Reset();
    kr::Feed(w.bytes);
    Drain();
    const int wait = kr::PendingWaitMs();
    EXPECT_GE(wait, w.least);
    EXPECT_LE(wait, w.most);
    EXPECT_EQ(kr::Pending(), wait >= 0);
  }
}

// A jittery link: pieces that come some milliseconds apart, read as the
// terminal module reads them (it waits as PendingWaitMs says, then Expire).
struct Timed {
  int afterMs;  // since the piece before
  std::string bytes;
};

std::vector<Key> ReadTimed(const std::vector<Timed>& pieces) {
  kr::Reset();
  pastesRead.clear();
  std::vector<Key> keys;
  const auto waitOut = [&](int ms) {
    for (int wait; (wait = kr::PendingWaitMs()) >= 0 && wait <= ms; ms -= wait) {
      kr::Expire();
      for (Key k : Drain()) keys.push_back(k);
    }
  };
  for (const Timed& piece : pieces) {
    waitOut(piece.afterMs);
    kr::Feed(piece.bytes);
    for (Key k : Drain()) keys.push_back(k);
  }
  waitOut(1000000);
  EXPECT_FALSE(kr::Pending());
  return keys;
}

TEST(KeyReader, TheTailOfASequenceAfterALateEscIsNotTyped) {
  using namespace ui;
  struct Slow {
    std::vector<Timed> pieces;
    std::vector<Key> keys;
  };
  // F5's bytes some milliseconds apart.
  const auto f5 = [](int apart) {
    return std::vector<Timed>{{0, "\x1b"}, {apart, "["}, {apart, "1"}, {apart, "5"}, {apart, "~"}};
  };
  const Slow cases[] = {
      // Within the Esc wait: still F5.
      {f5(0), {KeyF5}},
      {f5(10), {KeyF5}},
      // The Esc went out; the rest, however slow within the tail wait, is
      // dropped whole, not typed.
      {f5(30), {KeyEsc}},
      {f5(50), {KeyEsc}},
      {f5(100), {KeyEsc}},
      {f5(190), {KeyEsc}},
      {{{0, "\x1b"}, {100, "[15~"}}, {KeyEsc}},
      {{{0, "\x1b"}, {100, "OQ"}}, {KeyEsc}},
      {{{0, "\x1b"}, {100, "[[E"}}, {KeyEsc}},
      // A sequence cut off by the wait: its rest is dropped too.
      {{{0, "\x1b[1"}, {200, "5~"}}, {}},
      {{{0, "\x1bO"}, {200, "Q"}}, {}},
      // Too late for a tail: typed as it is.
      {{{0, "\x1b"}, {300, "[A"}}, {KeyEsc, '[', 'A'}},
      {f5(250), {KeyEsc, '[', '1', '5', '~'}},
      // What cannot be a tail is read at once as it is.
      {{{0, "\x1b"}, {50, "x"}}, {KeyEsc, 'x'}},
      {{{0, "\x1b"}, {50, "[1\r"}}, {KeyEsc, '[', '1', KeyEnter}},
      {{{0, "\x1b"}, {50, "\x1bOQ"}}, {KeyEsc, KeyF2}},
      {{{0, "\x1b"}, {50, "\x1b"}, {50, "\x1bOQ"}}, {KeyEsc, KeyEsc, KeyF2}},
      // A start of a tail that never ends is typed once its wait runs out.
      {{{0, "\x1b"}, {50, "[1"}, {300, "x"}}, {KeyEsc, '[', '1', 'x'}},
  };
  for (const Slow& c : cases) {
    std::string trace;
    for (const Timed& t : c.pieces)
      trace += std::to_string(t.afterMs) + " ms " + Visible(t.bytes) + ", ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(Names(ReadTimed(c.pieces)), Names(c.keys));
  }
}

TEST(KeyReader, TerminfoAddsOnlySequencesTheTableLacks) {
  using namespace ui;
  struct Added {
    std::string sequence;
    Key key;
    std::string typed;
    std::vector<Key> keys;
  };
  const Added cases[] = {
      // Unknown to the table: terminfo's meaning is taken.
      {"\x1b[25~", KeyF9, "\x1b[25~", {KeyF9}},
      {"\x1bOw\x1b", KeyF7, "\x1b[25~", {}},  // not one whole sequence: not added
      // vt100's kf5 is the keypad's 4, vt220's kfnd is Home.
      {"\x1bOt", KeyF5, "\x1bOt", {'4'}},
      {"\x1b[1~", KeyF10, "\x1b[1~", {KeyHome}},
      {"\x1b[200~", KeyF1, "\x1b[200~x\x1b[201~", {KeyPaste}},
      // ESC and a character that terminfo names: that key.
      {"\x1bx", KeyF4, "\x1bx", {KeyF4}},
      {"\x1b[?5~", KeyF6, "\x1b[?5~", {KeyF6}},
  };
  for (const Added& c : cases) {
    SCOPED_TRACE(Visible(c.sequence));
    kr::Reset();
    kr::AddSequence(c.sequence, c.key);
    kr::Feed(c.typed);
    std::vector<Key> keys = Drain();
    for (Key k : ExpireAll()) keys.push_back(k);
    EXPECT_EQ(Names(keys), Names(c.keys));
  }
  // Reset forgets them.
  kr::Reset();
  kr::AddSequence("\x1b[25~", KeyF9);
  kr::Reset();
  kr::Feed("\x1b[25~x");
  EXPECT_EQ(Names(Drain()), Names({'x'}));
}

TEST(KeyReader, HasKeyLooksWithoutTaking) {
  kr::Reset();
  EXPECT_FALSE(kr::HasKey());
  kr::Feed("\x1bOQ7\x1b[1");
  EXPECT_TRUE(kr::HasKey());
  EXPECT_TRUE(kr::HasKey());
  EXPECT_EQ(Names(Drain()), Names({ui::KeyF2, '7'}));
  EXPECT_FALSE(kr::HasKey());
  EXPECT_TRUE(kr::Pending());
  kr::Feed("5~");
  EXPECT_TRUE(kr::HasKey());
  EXPECT_EQ(Names(Drain()), Names({ui::KeyF5}));
}

TEST(KeyReader, ResetForgetsPendingBytesAndThePaste) {
  kr::Reset();
  kr::Feed("\x1b[200~\x1b[1");
  Drain();
  kr::Reset();
  EXPECT_FALSE(kr::Pending());
  kr::Feed("~\x1bOQ");
  EXPECT_EQ(Names(Drain()), Names({'~', ui::KeyF2}));
}

}  // namespace
