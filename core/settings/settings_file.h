#pragma once
// The settings file "velmor33.opt": seven text lines holding the four colour
// attributes (slots 0, 2, 1, 3), the scheme tag, the tolerance text and the
// network tag. Bad content never fails the reading: a bad or missing value
// falls back to 0 or the empty text. Only a file that cannot be read at all
// is told apart, since it must not be written over.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <istream>
#include <string>

namespace shell {

constexpr std::size_t SchemeTagMax = 3;
constexpr std::size_t ToleranceTextMax = 5;
constexpr std::size_t NetworkTagMax = 5;

struct Settings {  // file order
  std::uint8_t WorksheetAttr = 0, InputAttr = 0, ScreenAttr = 0, ResultAttr = 0;
  std::string SchemeTag;      // at most 3 characters
  std::string ToleranceText;  // at most 5
  std::string NetworkTag;     // at most 5

  bool operator==(const Settings& o) const {
    return WorksheetAttr == o.WorksheetAttr && InputAttr == o.InputAttr &&
           ScreenAttr == o.ScreenAttr && ResultAttr == o.ResultAttr && SchemeTag == o.SchemeTag &&
           ToleranceText == o.ToleranceText && NetworkTag == o.NetworkTag;
  }
  bool operator!=(const Settings& o) const { return !(*this == o); }
};

// A line ends at LF, CR LF or a lone CR; CR CR LF is one line end, two CRs
// not followed by LF are two (an empty line between). Lines 1-4: an integer
// each (blanks and line ends before it skipped, optional sign, any number of
// digits), kept modulo 256; the rest of the line is skipped. A word that is no
// integer gives 0 and ends the reading: every value after it is 0 or empty.
// Lines 5-7: the first 3 / 5 / 5 characters of the line. A UTF-8 byte-order
// mark at the start of the file is skipped. Reads through a 4 KB buffer,
// so memory stays bounded whatever the lines hold, and stops once line 7 is
// taken.
Settings ReadSettings(std::istream& in);

// Seven lines ended by CR LF, attributes in plain decimal. Tags longer than
// their maximum are cut, and a tag is cut at a CR or LF so it stays one line.
std::string FormatSettings(const Settings& s);

// True for an existing plain file only (not a directory); false for "".
bool SettingsFileExists(const std::string& path);

struct LoadedSettings {
  Settings settings;  // all 0 / empty when the file is missing or unreadable
  // The file is there but could not be opened or read (permission, also of
  // a folder on the way, I/O error): its content is unknown, so it is no file
  // to write over.
  bool unreadable = false;
};
LoadedSettings LoadSettingsFile(const std::string& path);

// Writes a temporary file beside the target, syncs it and renames it over the
// name, so a reader never sees half a file; the new file keeps the old one's
// permission bits, and its owner and group where the process may give them.
// When the name is a symbolic link and every link on the way to the final
// name belongs to the user running the program or to root, the final file is
// replaced that way and the links stay (a dangling link: the file is made
// where it points, if that folder exists). A link of anyone else's on the way
// is planted: it is never followed, and the name itself is replaced. False on
// any failure (a loop, a missing folder, a link to what is no plain file); no
// temporary file is left behind. A plain file without the write bit of the
// user's class (owner, group or other, root included) is left as it is, and
// false returned: a read-only file is the user's way to keep settings fixed.
bool SaveSettingsFile(const std::string& path, const Settings& s);

// Removes the temporary files a killed save left in the folder that
// SaveSettingsFile writes in: only names of its own pattern, only plain files
// of the user's (a link is never followed), only those unchanged for more
// than a minute before now, so that a save of another run still going on is
// spared.
void RemoveLeftoverTemporaries(const std::string& path, std::time_t now);

}  // namespace shell
