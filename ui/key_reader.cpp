#include "ui/key_reader.h"

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "ui/cp437.h"

namespace ui::keyreader {

namespace {

// A lone ESC is the Esc key once this long has passed with nothing after it.
constexpr int EscWaitMs = 25;
// Once ESC [ or ESC O has come, the rest of the sequence may be held up by a
// slow link: wait longer (vim waits 100 ms, tmux 500 ms).
constexpr int SequenceWaitMs = 150;
// A paste whose end marker never comes must not swallow every later key.
constexpr int PasteWaitMs = 500;
// After a lone ESC was taken as Esc (or a sequence cut off was dropped), the
// rest of that sequence may still be on its way over a jittery link: what
// comes this soon and reads as a sequence's tail is dropped, not typed.
constexpr int TailWaitMs = 200;
// A paste keeps this much of its first line: more than any field holds.
constexpr std::size_t MaxPasteLine = 256;
// Parameters and intermediates beyond this are no key: skipped, not kept.
constexpr std::size_t MaxSequence = 64;

constexpr char Esc = 0x1B;

// ---- The built-in table: the common variants of every key the program uses.

struct FinalKey {
  char final;
  Key key;
};
struct NumberKey {
  int number;
  Key key;
};

// ESC [ letter, also with a modifier (ESC [ 1 ; 5 D). Lower-case a-d are
// rxvt's shifted arrows.
constexpr FinalKey CsiLetterKeys[] = {
    {'A', KeyUp},  {'B', KeyDown},     {'C', KeyRight}, {'D', KeyLeft},  {'H', KeyHome},
    {'F', KeyEnd}, {'Z', KeyShiftTab}, {'P', KeyF1},    {'Q', KeyF2},    {'R', KeyF3},
    {'S', KeyF4},  {'a', KeyUp},       {'b', KeyDown},  {'c', KeyRight}, {'d', KeyLeft}};

// ESC O letter: cursor and function keys, keypad Enter and the application
// keypad's characters. Lower-case a-d are rxvt's Ctrl-arrows. vt100's kf5-kf10
// (ESC O t .. ESC O y) are the keypad digits here, as real keypads send them.
constexpr FinalKey Ss3Keys[] = {
    {'A', KeyUp},    {'B', KeyDown}, {'C', KeyRight}, {'D', KeyLeft},  {'H', KeyHome},
    {'F', KeyEnd},   {'P', KeyF1},   {'Q', KeyF2},    {'R', KeyF3},    {'S', KeyF4},
    {'M', KeyEnter}, {'a', KeyUp},   {'b', KeyDown},  {'c', KeyRight}, {'d', KeyLeft},
    {'p', '0'},      {'q', '1'},     {'r', '2'},      {'s', '3'},      {'t', '4'},
    {'u', '5'},      {'v', '6'},     {'w', '7'},      {'x', '8'},      {'y', '9'},
    {'n', '.'},      {'k', '+'},     {'m', '-'},      {'j', '*'},      {'o', '/'}};

// ESC [ number ~ (rxvt also ends them with $, ^ or @ for Shift, Ctrl and both).
// 1 and 4 are Home and End as vt220, PuTTY, tmux and screen send them, not
// Find and Select as their terminfo entries say.
constexpr NumberKey CsiNumberKeys[] = {
    {1, KeyHome}, {2, KeyInsert}, {3, KeyDelete}, {4, KeyEnd}, {5, KeyPgUp}, {6, KeyPgDn},
    {7, KeyHome}, {8, KeyEnd},    {11, KeyF1},    {12, KeyF2}, {13, KeyF3},  {14, KeyF4},
    {15, KeyF5},  {17, KeyF6},    {18, KeyF7},    {19, KeyF8}, {20, KeyF9},  {21, KeyF10}};

// The Linux console's ESC [ [ letter.
constexpr FinalKey LinuxConsoleKeys[] = {
    {'A', KeyF1}, {'B', KeyF2}, {'C', KeyF3}, {'D', KeyF4}, {'E', KeyF5}};

constexpr int PasteStartNumber = 200;
constexpr int PasteEndNumber = 201;

// ---- State.

std::string bytes;                               // fed, not yet read
std::size_t head = 0;                            // bytes before this are read
std::deque<Key> ready;                           // keys an Expire made, in order
std::vector<std::pair<std::string, Key>> added;  // terminfo's sequences
bool utf8 = true;
bool pasting = false;
bool skipping = false;  // inside an over-long sequence: its bytes go unread
Paste paste;            // the paste being read
bool pasteLineEnded = false;
std::deque<Paste> pastes;  // whole pastes, one for each KeyPaste not yet taken
Paste lastPaste;           // the one the last KeyPaste from Next stands for
// What may follow as the tail of a sequence an Expire gave up on.
enum class Tail {
  None,
  AfterEsc,   // ESC went out as Esc: "[" or "O" and a whole body
  InsideCsi,  // ESC [ ... was dropped: the rest of its body
  InsideSs3,  // ESC O ... was dropped
};
Tail tail = Tail::None;

// ---- The grammar.

enum class Kind {
  Incomplete,  // more bytes may make it whole
  Drop,        // bytes that make no key
  Typed,       // a character or control key typed as itself
  Sequence,    // a key from an escape sequence
  PasteStart,
  PasteEnd,
};

struct Token {
  Kind kind = Kind::Incomplete;
  std::size_t used = 0;
  Key key = 0;
};

bool IsParameter(unsigned char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool IsIntermediate(unsigned char c) {
  return c >= 0x20 && c <= 0x2F;
}
bool IsFinal(unsigned char c) {
  return c >= 0x40 && c <= 0x7E;
}

template <std::size_t N>
Key FindFinal(const FinalKey (&table)[N], char final) {
  for (const FinalKey& entry : table)
    if (entry.final == final) return entry.key;
  return 0;
}

Key FindNumber(int number) {
  for (const NumberKey& entry : CsiNumberKeys)
    if (entry.number == number) return entry.key;
  return 0;
}

// The parameters as up to two numbers ("5", "1;5"): false for anything else
// (private markers, sub-parameters, more numbers), which is no key here.
bool Numbers(std::string_view params, int& first, int& second, int& count) {
  first = second = count = 0;
  if (params.empty()) return true;
  int* target = &first;
  bool digits = false;
  for (const char c : params) {
    if (c == ';') {
      if (!digits || target == &second) return false;
      target = &second;
      digits = false;
      continue;
    }
    if (c < '0' || c > '9') return false;
    if (*target > 9999) return false;
    *target = *target * 10 + (c - '0');
    digits = true;
  }
  if (!digits) return false;
  count = target == &second ? 2 : 1;
  return true;
}

// xterm's modifier parameter: 2 Shift up to 8 Shift-Alt-Ctrl (1 is none).
bool IsModifier(int m) {
  return m >= 1 && m <= 8;
}

// A letter key with no parameters, with a modifier alone or as "1;m".
bool LetterParamsOk(std::string_view params) {
  int first, second, count;
  if (!Numbers(params, first, second, count)) return false;
  if (count == 0) return true;
  if (count == 1) return IsModifier(first);
  return first == 1 && IsModifier(second);
}

Token Make(Kind kind, std::size_t used, Key key = 0) {
  Token t;
  t.kind = kind;
  t.used = used;
  t.key = key;
  return t;
}

// What a complete sequence means. `whole` is the sequence's bytes, for the
// sequences terminfo added; intermediates make it none of the table's keys.
Token Meaning(std::string_view whole, char intro, std::string_view params, bool intermediates,
              char final) {
  const std::size_t used = whole.size();
  Key key = 0;
  if (intermediates) {
    // only an added sequence can be one
  } else if (intro == 'O') {
    if (LetterParamsOk(params)) key = FindFinal(Ss3Keys, final);
  } else if (final == '~' || final == '$' || final == '^' || final == '@') {
    int number, modifier, count;
    if (Numbers(params, number, modifier, count) && count >= 1) {
      const bool plain = count == 1 || (final == '~' && IsModifier(modifier));
      if (final == '~' && count == 1 && number == PasteStartNumber)
        return Make(Kind::PasteStart, used);
      if (final == '~' && count == 1 && number == PasteEndNumber) return Make(Kind::PasteEnd, used);
      if (plain) key = FindNumber(number);
    }
  } else if (LetterParamsOk(params)) {
    key = FindFinal(CsiLetterKeys, final);
  }
  if (key == 0)
    for (const auto& [sequence, addedKey] : added)
      if (sequence == whole) key = addedKey;
  return key != 0 ? Make(Kind::Sequence, used, key) : Make(Kind::Drop, used);
}

// Mouse reports: the button byte's low two bits are the button (0 the left
// one, 3 a release in the X10 form); 4, 8 and 16 are Shift, Meta and Ctrl;
// 32 marks motion and 64 the wheel. Only a left press at a cell is a click:
// releases, drags, wheel turns and other buttons make no key.
constexpr int ModifierBits = 4 | 8 | 16;

Token MouseReport(int button, int col, int row, bool press, std::size_t used) {
  const bool left = (button & ~ModifierBits) == 0;  // nor motion, wheel or another button
  if (!press || !left || col < 1 || row < 1 || col >= ClickLimit || row >= ClickLimit)
    return Make(Kind::Drop, used);
  return Make(Kind::Sequence, used, ClickAt(col, row));
}

// The SGR form's "b;x;y" (after its "<"): false for anything else.
bool SgrMouse(std::string_view params, int& button, int& col, int& row) {
  int* const targets[] = {&button, &col, &row};
  std::size_t k = 0;
  bool digits = false;
  button = col = row = 0;
  for (const char c : params) {
    if (c == ';') {
      if (!digits || ++k == 3) return false;
      digits = false;
      continue;
    }
    if (c < '0' || c > '9' || *targets[k] > 99999) return false;
    *targets[k] = *targets[k] * 10 + (c - '0');
    digits = true;
  }
  return digits && k == 2;
}

// ESC [ ... or ESC O ..., at in[0] = ESC, in[1] = intro.
Token ReadSequence(std::string_view in) {
  const char intro = in[1];
  const std::size_t n = in.size();
  if (intro == '[' && n >= 3 && in[2] == '[') {
    if (n < 4) return Make(Kind::Incomplete, 0);
    const Key key = FindFinal(LinuxConsoleKeys, in[3]);
    if (IsFinal(static_cast<unsigned char>(in[3])))
      return key != 0 ? Make(Kind::Sequence, 4, key) : Make(Kind::Drop, 4);
    return Make(Kind::Drop, 3);  // broken: the byte after it is read afresh
  }
  std::size_t i = 2;
  while (i < n && i < MaxSequence && IsParameter(static_cast<unsigned char>(in[i]))) ++i;
  const std::size_t paramsEnd = i;
  const std::string_view params = in.substr(2, paramsEnd - 2);
  // rxvt ends its shifted keys with "$" (ESC [ 2 $), an intermediate by the
  // grammar: after plain digits it is taken as the final byte.
  const bool rxvtDollar = intro == '[' && i < n && in[i] == '$' && !params.empty() &&
                          params.find_first_not_of("0123456789") == std::string_view::npos;
  if (!rxvtDollar)
    while (i < n && i < MaxSequence && IsIntermediate(static_cast<unsigned char>(in[i]))) ++i;
  if (i >= MaxSequence) {
    skipping = true;
    return Make(Kind::Drop, i);
  }
  if (i == n) return Make(Kind::Incomplete, 0);
  const unsigned char final = static_cast<unsigned char>(in[i]);
  if (!IsFinal(final) && !rxvtDollar) return Make(Kind::Drop, i);
  // A mouse report (X10 form) carries three bytes after its final M: a
  // terminal left in mouse mode must not type them.
  if (intro == '[' && final == 'M' && i == 2) {
    if (n < 6) return Make(Kind::Incomplete, 0);
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(in[k]) - 32; };
    return MouseReport(at(3), at(4), at(5), true, 6);
  }
  if (intro == '[' && (final == 'M' || final == 'm') && !params.empty() && params[0] == '<' &&
      i == paramsEnd) {
    int button, col, row;
    if (!SgrMouse(params.substr(1), button, col, row)) return Make(Kind::Drop, i + 1);
    return MouseReport(button, col, row, final == 'M', i + 1);
  }
  return Meaning(in.substr(0, i + 1), intro, params, i != paramsEnd && !rxvtDollar,
                 static_cast<char>(final));
}

// Length of the UTF-8 character led by c, 0 for a byte that leads none.
std::size_t Utf8Length(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

// Whether the second byte is allowed after the lead (no overlong forms, no
// surrogates, nothing past U+10FFFF).
bool SecondOk(unsigned char lead, unsigned char c) {
  if (lead == 0xE0) return c >= 0xA0 && c <= 0xBF;
  if (lead == 0xED) return c >= 0x80 && c <= 0x9F;
  if (lead == 0xF0) return c >= 0x90 && c <= 0xBF;
  if (lead == 0xF4) return c >= 0x80 && c <= 0x8F;
  return c >= 0x80 && c <= 0xBF;
}

Token Character(char32_t ch, std::size_t used) {
  const int code = UnicodeToCp437(ch);
  return code < 0 ? Make(Kind::Drop, used) : Make(Kind::Typed, used, code);
}

Token ReadUtf8(std::string_view in) {
  const unsigned char lead = static_cast<unsigned char>(in[0]);
  const std::size_t length = Utf8Length(lead);
  if (length == 0) return Make(Kind::Drop, 1);
  char32_t ch = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= in.size()) return Make(Kind::Incomplete, 0);
    const unsigned char c = static_cast<unsigned char>(in[i]);
    const bool ok = i == 1 ? SecondOk(lead, c) : c >= 0x80 && c <= 0xBF;
    if (!ok) return Make(Kind::Drop, i);  // the byte that broke it is read afresh
    ch = (ch << 6) | (c & 0x3F);
  }
  return Character(ch, length);
}

Token ReadToken(std::string_view in);

// ESC and what followed it within the Esc wait: that key with Alt, read as
// the plain key (Alt-1 types 1, Alt-Enter is Enter), as xterm's modified
// forms are. Where terminfo names the two bytes as a key (the Linux
// console's Shift-Tab ESC Tab), that key wins.
Token ReadAlt(std::string_view in) {
  for (const auto& [sequence, key] : added)
    if (sequence.size() == 2 && in.substr(0, 2) == sequence) return Make(Kind::Sequence, 2, key);
  if (in[1] == Esc) {
    // rxvt's Alt-arrows are ESC and the arrow's own sequence; ESC ESC
    // alone is Alt-Esc.
    if (in.size() < 3) return Make(Kind::Incomplete, 0);
    if (in[2] != '[' && in[2] != 'O') return Make(Kind::Typed, 2, KeyEsc);
  }
  Token t = ReadToken(in.substr(1));
  if (t.kind == Kind::Incomplete) return t;
  if (t.kind == Kind::PasteStart || t.kind == Kind::PasteEnd) {
    // A paste marker is never Alt's: the ESC before it is a lone Esc.
    return Make(Kind::Typed, 1, KeyEsc);
  }
  ++t.used;
  return t;
}

// The body of a sequence from `from` on (parameters, intermediates, a
// final byte): its length with the final, 0 while more may come, -1 when a
// byte breaks it.
long BodyLength(std::string_view in, std::size_t from) {
  std::size_t i = from;
  while (i < in.size() && i < MaxSequence && IsParameter(static_cast<unsigned char>(in[i]))) ++i;
  while (i < in.size() && i < MaxSequence && IsIntermediate(static_cast<unsigned char>(in[i]))) ++i;
  if (i >= MaxSequence) return -1;
  if (i == in.size()) return 0;
  return IsFinal(static_cast<unsigned char>(in[i])) ? static_cast<long>(i + 1) : -1;
}

// The tail of a sequence given up on, if the bytes read as one: dropped
// whole. Anything else ends the watch and is read as it is.
Token ReadTail(std::string_view in) {
  std::size_t from = 0;
  if (tail == Tail::AfterEsc) {
    if (in[0] != '[' && in[0] != 'O') {
      tail = Tail::None;
      return ReadToken(in);
    }
    from = 1;
    // The Linux console's ESC [ [ letter.
    if (in[0] == '[' && in.size() >= 2 && in[1] == '[') from = 2;
  }
  const long length = BodyLength(in, from);
  if (length == 0) return Make(Kind::Incomplete, 0);
  tail = Tail::None;
  if (length < 0) return ReadToken(in);
  return Make(Kind::Drop, static_cast<std::size_t>(length));
}

Token ReadToken(std::string_view in) {
  const unsigned char c = static_cast<unsigned char>(in[0]);
  if (tail != Tail::None) return ReadTail(in);
  if (skipping) {
    if (IsParameter(c) || IsIntermediate(c)) return Make(Kind::Drop, 1);
    skipping = false;
    if (IsFinal(c)) return Make(Kind::Drop, 1);
  }
  if (c == Esc) {
    if (in.size() < 2) return Make(Kind::Incomplete, 0);
    if (in[1] == '[' || in[1] == 'O') {
      if (in.size() < 3) return Make(Kind::Incomplete, 0);
      return ReadSequence(in);
    }
    return ReadAlt(in);
  }
  switch (c) {
    case '\r':
    case '\n':
      return Make(Kind::Typed, 1, KeyEnter);
    case '\t':
      return Make(Kind::Typed, 1, KeyTab);
    case 0x7F:
    case 0x08:
      return Make(Kind::Typed, 1, KeyBackspace);
    case 0x00:
      return Make(Kind::Drop, 1);
    default:
      break;
  }
  if (c < 0x20) return Make(Kind::Typed, 1, c);
  if (c < 0x80) return Make(Kind::Typed, 1, c);
  if (!utf8) return Character(c, 1);
  return ReadUtf8(in);
}

void Compact() {
  if (head == bytes.size()) {
    bytes.clear();
    head = 0;
  } else if (head > 4096 && head * 2 > bytes.size()) {
    bytes.erase(0, head);
    head = 0;
  }
}

// A key typed inside a paste: its first line is kept, a line end ends it,
// and anything after that only marks the paste as having more.
void TakeIntoPaste(Key key) {
  if (key == KeyEnter) {
    pasteLineEnded = true;
  } else if (pasteLineEnded) {
    paste.more = true;
  } else if (paste.line.size() <= MaxPasteLine) {
    // Control keys stay in the line as their codes: no field takes them.
    paste.line.push_back(static_cast<char>(key));
  }
}

// The paste as one key, if it held anything.
bool EndPaste(Key& key) {
  const bool any = !paste.line.empty() || paste.more || pasteLineEnded;
  if (any) pastes.push_back(paste);
  pasting = false;
  paste = Paste{};
  pasteLineEnded = false;
  if (any) key = KeyPaste;
  return any;
}

// Reads the next whole key from the bytes; false when the rest is incomplete
// (or nothing is left).
bool ReadKey(Key& key) {
  while (head < bytes.size()) {
    const Token t = ReadToken(std::string_view(bytes).substr(head));
    if (t.kind == Kind::Incomplete) break;
    head += t.used;
    switch (t.kind) {
      case Kind::PasteStart:
        if (!pasting) {
          pasting = true;
          paste = Paste{};
          pasteLineEnded = false;
        }
        continue;
      case Kind::PasteEnd:
        if (!pasting || !EndPaste(key)) continue;
        Compact();
        return true;
      case Kind::Typed:
        if (pasting) {
          TakeIntoPaste(t.key);
          continue;
        }
        key = t.key;
        Compact();
        return true;
      case Kind::Sequence:
        // Keys other than typed ones mean nothing inside a paste.
        if (pasting) continue;
        key = t.key;
        Compact();
        return true;
      default:
        continue;
    }
  }
  Compact();
  return false;
}

// The bytes left once every whole key is out (into `ready`).
std::string_view Rest() {
  Key key;
  while (ReadKey(key)) ready.push_back(key);
  return std::string_view(bytes).substr(head);
}

// A lone ESC, or Alt with Esc, waiting for what may follow.
bool LoneEsc(std::string_view rest) {
  return rest == "\x1b" || rest == "\x1b\x1b";
}

}  // namespace

void Reset() {
  bytes.clear();
  head = 0;
  ready.clear();
  added.clear();
  pasting = false;
  skipping = false;
  paste = Paste{};
  pasteLineEnded = false;
  pastes.clear();
  lastPaste = Paste{};
  tail = Tail::None;
}

void SetUtf8(bool on) {
  utf8 = on;
}

void AddSequence(std::string_view sequence, Key key) {
  if (key == 0 || sequence.size() < 2 || sequence[0] != Esc) return;
  // ESC and one byte other than a sequence's start: a key terminfo names in
  // place of Alt and that byte.
  if (sequence.size() == 2) {
    if (sequence[1] == '[' || sequence[1] == 'O' || sequence[1] == Esc) return;
  } else {
    if (sequence[1] != '[' && sequence[1] != 'O') return;
    // Read by the grammar as a whole, and not a key of the table already.
    const bool wasSkipping = skipping;
    const Tail wasTail = tail;
    skipping = false;
    tail = Tail::None;
    const Token t = ReadSequence(sequence);
    skipping = wasSkipping;
    tail = wasTail;
    if (t.kind != Kind::Drop || t.used != sequence.size()) return;
  }
  for (const auto& entry : added)
    if (entry.first == sequence) return;
  added.emplace_back(std::string(sequence), key);
}

void Feed(std::string_view in) {
  bytes.append(in.data(), in.size());
}

bool Next(Key& key) {
  if (ready.empty() && !ReadKey(key)) return false;
  if (!ready.empty()) {
    key = ready.front();
    ready.pop_front();
  }
  if (key == KeyPaste && !pastes.empty()) {
    lastPaste = std::move(pastes.front());
    pastes.pop_front();
  }
  return true;
}

const Paste& LastPaste() {
  return lastPaste;
}

bool HasKey() {
  Rest();
  return !ready.empty();
}

bool Pending() {
  return !Rest().empty() || pasting || tail != Tail::None;
}

int PendingWaitMs() {
  const std::string_view rest = Rest();
  if (pasting) return PasteWaitMs;
  if (tail != Tail::None) return TailWaitMs;
  if (rest.empty()) return -1;
  if (LoneEsc(rest)) return EscWaitMs;
  return SequenceWaitMs;
}

void Expire() {
  std::string_view rest = Rest();
  if (tail != Tail::None) {
    // Nothing that reads as a tail came in time: what waited is typing.
    tail = Tail::None;
    rest = Rest();
  }
  Key key = 0;
  if (pasting) {
    // Its end marker was lost: the paste ends here, cut-off bytes and all.
    if (EndPaste(key)) ready.push_back(key);
  } else if (LoneEsc(rest)) {
    ready.push_back(KeyEsc);
    tail = Tail::AfterEsc;
  } else if (rest.size() >= 2 && rest[0] == Esc && (rest[1] == '[' || rest[1] == 'O')) {
    tail = rest[1] == '[' ? Tail::InsideCsi : Tail::InsideSs3;
  }
  bytes.clear();
  head = 0;
  skipping = false;
}

}  // namespace ui::keyreader
