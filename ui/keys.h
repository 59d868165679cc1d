#pragma once
// Keyboard codes as the PC BIOS reports them: ordinary keys as their character,
// extended keys as scan code times 256. Every layer above the terminal speaks these.
namespace ui {

using Key = int;

constexpr Key KeyBackspace = 0x0008;
constexpr Key KeyTab = 0x0009;
constexpr Key KeyEnter = 0x000D;
constexpr Key KeyEsc = 0x001B;
constexpr Key KeyShiftTab = 0x0F00;
constexpr Key KeyF1 = 0x3B00;
constexpr Key KeyF2 = 0x3C00;
constexpr Key KeyF3 = 0x3D00;
constexpr Key KeyF4 = 0x3E00;
constexpr Key KeyF5 = 0x3F00;
constexpr Key KeyF6 = 0x4000;
constexpr Key KeyF7 = 0x4100;
constexpr Key KeyF8 = 0x4200;
constexpr Key KeyF9 = 0x4300;
constexpr Key KeyF10 = 0x4400;
constexpr Key KeyHome = 0x4700;
constexpr Key KeyUp = 0x4800;
constexpr Key KeyPgUp = 0x4900;
constexpr Key KeyLeft = 0x4B00;
constexpr Key KeyRight = 0x4D00;
constexpr Key KeyEnd = 0x4F00;
constexpr Key KeyDown = 0x5000;
constexpr Key KeyPgDn = 0x5100;
constexpr Key KeyInsert = 0x5200;
constexpr Key KeyDelete = 0x5300;

// Not a key: the terminal went away or a signal asked the program to end. Once
// delivered it is delivered again on every read, so nested loops all unwind.
constexpr Key KeyAbort = 0x10000;
// Not a key: text the terminal marked as pasted, taken as a whole (LastPaste
// in ui/keyboard.h holds it).
constexpr Key KeyPaste = 0x10001;

// A left-button press (a mouse click, a tap in the browser) on a cell of the
// screen, counted from 1: KeyClick + row * 256 + column. Not a key of the
// keyboard; every screen takes it as the keys a user would press there.
constexpr Key KeyClick = 0x20000;
constexpr int ClickLimit = 256;  // rows and columns beyond are no click
constexpr Key ClickAt(int col, int row) {
  return KeyClick + row * ClickLimit + col;
}
constexpr bool IsClickKey(Key k) {
  return k > KeyClick && k < KeyClick + ClickLimit * ClickLimit;
}
constexpr int ClickCol(Key k) {
  return (k - KeyClick) % ClickLimit;
}
constexpr int ClickRow(Key k) {
  return (k - KeyClick) / ClickLimit;
}

// True for a key that types a character (the low byte is the CP437 code).
constexpr bool IsCharKey(Key k) {
  return k >= 0x20 && k <= 0xFF && k != 0x7F;
}

}  // namespace ui
