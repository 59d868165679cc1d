// End-to-end harness: runs a real program on a pseudo-terminal and keeps
// its screen in libvterm, so tests can type keys and read cells the way a
// user's terminal would show them.
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct SessionOptions {
  int rows = 25;
  int cols = 80;
  // Empty: a fresh directory from mkdtemp, removed when the session ends.
  std::string working_dir;
  bool keep_working_dir = false;
  // Added to (or replacing entries of) the pinned environment.
  std::vector<std::pair<std::string, std::string>> env;
  // Written into the working directory before the program starts.
  std::vector<std::pair<std::string, std::string>> files;
  // The program's stderr goes to a pipe read by StderrText() instead of the pty.
  bool stderr_to_pipe = false;
};

class PtySession {
 public:
  using Predicate = std::function<bool(const PtySession&)>;

  PtySession() = default;
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // False (with Error() set) when the directory, pty, fork or exec fails.
  bool Start(const std::vector<std::string>& argv, const SessionOptions& options = {});
  const std::string& Error() const { return error_; }

  // Waits up to timeout_ms for output, then drains what is ready.
  // Returns the number of bytes read from the program.
  size_t Pump(int timeout_ms);
  bool WaitFor(const Predicate& predicate, int timeout_ms);
  bool WaitForText(const std::string& text, int timeout_ms);
  // True once nothing has arrived for quiet_ms; false if timeout_ms passes first.
  bool WaitForQuiet(int quiet_ms, int timeout_ms);
  // True once the program has taken what was last sent, is blocked waiting
  // for input with no time limit, and all it wrote has been read: its frame
  // is whole. Where the kernel does not say what the program waits in, a
  // quiet spell of fallback_quiet_ms counts instead.
  bool WaitForSettled(int timeout_ms, int fallback_quiet_ms = 50);
  // Waits for text on the screen, then for the program to settle.
  bool WaitForTextSettled(const std::string& text, int timeout_ms);

  // Everything the program wrote since Start or the last ResetReceived.
  size_t BytesReceived() const { return received_.size(); }
  const std::string& Received() const { return received_; }
  void ResetReceived() { received_.clear(); }
  int BellCount() const { return bells_; }
  void ResetBellCount() { bells_ = 0; }
  const std::string& StderrText() const { return stderr_text_; }

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // Trailing blanks are dropped; the right half of a wide character is skipped.
  std::string Row(int row) const;
  std::string ScreenText() const;
  // Exactly `count` cells from (row, col), blanks kept.
  std::string Text(int row, int col, int count) const;
  // U' ' for an empty cell, 0 for the right half of a wide character or off-screen.
  char32_t CellChar(int row, int col) const;
  // Palette index (0-15, or up to 255 for 256-colour codes); -1 for the default
  // colour; RGB colours map to the nearest of the 16 palette entries.
  int CellFg(int row, int col) const;
  int CellBg(int row, int col) const;
  bool CellBold(int row, int col) const;
  bool CellReverse(int row, int col) const;
  bool CellBlink(int row, int col) const;
  bool CellUnderline(int row, int col) const;
  int CursorRow() const;
  int CursorCol() const;
  bool CursorVisible() const { return cursor_visible_; }
  bool AltScreen() const { return alt_screen_; }

  // All false once the master is closed or the program is gone.
  bool SendKey(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
  bool SendFunctionKey(int n, VTermModifier mod = VTERM_MOD_NONE);
  bool SendChar(char32_t c, VTermModifier mod = VTERM_MOD_NONE);
  bool SendText(const std::string& utf8);
  bool WriteRaw(const std::string& bytes);
  // Bytes written on the terminal by another program (write, wall): they show
  // on the screen, the program does not read them.
  bool WriteToTerminal(const std::string& bytes);

  bool Resize(int rows, int cols);

  pid_t Pid() const { return pid_; }
  bool Signal(int sig);
  // Hangs up the terminal: the program gets SIGHUP and EIO.
  void CloseMaster();
  // Raw wait status once the program has exited (kept for later calls).
  std::optional<int> WaitExit(int timeout_ms);
  bool Exited() const { return exit_status_.has_value(); }
  // User plus system time of the program and its reaped children; -1 before exit.
  double CpuTimeMs() const { return cpu_ms_; }

  const std::string& WorkDir() const { return work_dir_; }
  std::optional<std::string> ReadFile(const std::string& name) const;
  bool WriteFile(const std::string& name, const std::string& contents) const;

 private:
  friend struct SessionCallbacks;
  size_t PumpOnce(int timeout_ms);
  size_t ReadMaster();
  void ReadStderr();
  void FlushPending();
  void CollectVtermOutput();
  bool SendPending();
  bool Reap(bool block);
  void Shutdown();
  bool CellAt(int row, int col, VTermScreenCell* cell) const;
  int PaletteIndex(VTermColor color, bool is_default) const;

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_ = 0;
  int cols_ = 0;
  int master_ = -1;
  bool master_eof_ = false;
  int stderr_fd_ = -1;
  pid_t pid_ = -1;
  std::optional<int> exit_status_;
  double cpu_ms_ = -1;
  std::string pending_;
  std::string received_;
  std::string stderr_text_;
  int bells_ = 0;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  std::string work_dir_;
  bool remove_work_dir_ = false;
  std::string error_;
  // WakeCount(pid_) just before the last input, signal or resize went out.
  long wakes_at_send_ = -1;
};

// Path of the velmor binary: the build's VELMOR_BINARY, else $VELMOR_BINARY, else "".
std::string VelmorBinary();
// Path of velmor-calc: the build's VELMOR_CALC_BINARY, else $VELMOR_CALC_BINARY,
// else "velmor-calc" beside velmor.
std::string VelmorCalcBinary();

// How many times longer than on a quick machine a wait may take: the positive
// number in $VELMOR_TEST_TIME_FACTOR, else 3 in a sanitizer build and 1 otherwise.
double TimeFactor();
// A limit of ms milliseconds on a quick machine, stretched by TimeFactor().
int Scaled(int ms);

// True while the process is blocked waiting for input with no time limit
// (poll, ppoll, select or a read of its standard input); nullopt when the
// kernel does not tell.
std::optional<bool> WaitingForInput(pid_t pid);
// How often the process and those it started have gone to sleep of their own
// accord; -1 when the kernel does not tell.
long WakeCount(pid_t pid);

}  // namespace e2e
