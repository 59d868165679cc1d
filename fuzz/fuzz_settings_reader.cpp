// The settings reader on any bytes: the tags keep to their lengths, and what
// it read is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/settings/settings_file.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const shell::Settings s = shell::ReadSettings(in);
  FUZZ_CHECK(s.SchemeTag.size() <= shell::SchemeTagMax);
  FUZZ_CHECK(s.ToleranceText.size() <= shell::ToleranceTextMax);
  FUZZ_CHECK(s.NetworkTag.size() <= shell::NetworkTagMax);
  for (const std::string* tag : {&s.SchemeTag, &s.ToleranceText, &s.NetworkTag})
    FUZZ_CHECK(tag->find('\n') == std::string::npos);

  const std::string file = shell::FormatSettings(s);
  std::size_t lines = 0;
  for (std::size_t at = file.find("\r\n"); at != std::string::npos; at = file.find("\r\n", at + 2))
    ++lines;
  FUZZ_CHECK(lines == 7 && file.size() >= 14 && file.compare(file.size() - 2, 2, "\r\n") == 0);
  std::istringstream back(file);
  FUZZ_CHECK(shell::ReadSettings(back) == s);
  return 0;
}
