#pragma once
// Turns the bytes a terminal sends into keys. Escape sequences are read by
// their grammar (CSI, SS3, the Linux console's ESC [ [ letter), so a key this
// program does not use is one ignored event, never Esc plus typed text. A
// built-in table of the common variants of every key the program uses wins
// over terminfo; terminfo adds only sequences the table lacks. No curses here:
// the native terminal and the web page feed the same reader.
//
// ESC and a key that arrive within the Esc wait are that key with Alt, read
// as the plain key. A bracketed paste is one KeyPaste; LastPaste holds its
// text once Next has given the key.
#include <string_view>

#include "ui/keys.h"
#include "ui/paste.h"

namespace ui::keyreader {

// Forgets pending bytes, added sequences and the paste state.
void Reset();
// Whether bytes of 0x80 and above are UTF-8 (else each is one Latin-1 character).
void SetUtf8(bool on);
// A sequence terminfo lists for a key; ignored where the built-in table already
// reads those bytes. ESC and one other byte (the Linux console's Shift-Tab
// ESC Tab) wins over Alt and that byte.
void AddSequence(std::string_view bytes, Key key);

// Bytes as they came from the terminal, in any pieces.
void Feed(std::string_view bytes);
// The next whole key; false when none is complete yet.
bool Next(Key& key);
// The paste the last KeyPaste from Next stands for.
const Paste& LastPaste();
// True when Next has a whole key to give (the key stays for Next).
bool HasKey();
// True while bytes wait that make no whole key yet, while a bracketed paste
// is open (its end marker may have been lost), and while the tail of a
// sequence given up on may still come.
bool Pending();
// How long to wait for more bytes before Expire: -1 when nothing is pending,
// a short delay after a lone ESC, a longer one inside a started sequence, an
// open paste or the watch for a tail.
int PendingWaitMs();
// The wait ran out: a lone ESC becomes Esc, a sequence cut off is dropped, an
// open paste ends. After the first two, bytes that come within the next wait
// and read as the rest of a CSI or SS3 sequence are dropped whole; once that
// wait runs out too, bytes held for it are read as typed.
void Expire();

}  // namespace ui::keyreader
