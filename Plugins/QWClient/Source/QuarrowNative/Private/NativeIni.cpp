// The INI reader and the masked-value format of the native configuration file.

#include "NativeConfigInternal.h"

namespace quarrow::native_detail {

namespace {

// Lines are split at '\n' alone, so having '\r' here is what makes CRLF files read the same.
constexpr std::string_view kBlank = " \t\r\n";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(kBlank);
  return text.substr(first, last - first + 1);
}

int HexDigitValue(char digit) {
  if (digit >= '0' && digit <= '9') {
    return digit - '0';
  }
  if (digit >= 'a' && digit <= 'f') {
    return digit - 'a' + 10;
  }
  if (digit >= 'A' && digit <= 'F') {
    return digit - 'A' + 10;
  }
  return -1;
}

}  // namespace

ParsedIni ParseIniText(std::string_view text) {
  ParsedIni ini;
  std::string section;
  std::size_t line_start = 0;
  // With <=, the text after the last newline gets a pass even when it is empty. line_end is then
  // text.size(), so line_start moves past it and the loop ends.
  while (line_start <= text.size()) {
    std::size_t line_end = text.find('\n', line_start);
    if (line_end == std::string_view::npos) {
      line_end = text.size();
    }
    const std::string_view line = Trim(text.substr(line_start, line_end - line_start));
    line_start = line_end + 1;

    if (line.empty() || line.front() == '#' || line.front() == ';') {
      continue;
    }
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // The name is not trimmed again, so "[ credentials]" is a different section from
      // "[credentials]".
      section.assign(line.substr(1, line.size() - 2));
      continue;
    }
    // The first '=' divides the line, so a value may contain more of them.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      continue;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    // Looked up per entry, so a repeated header adds to the section it named before. Entries ahead
    // of the first header go under the empty name.
    auto section_it = ini.sections.find(section);
    if (section_it == ini.sections.end()) {
      section_it = ini.sections.emplace(section, std::map<std::string, std::string, std::less<>>{}).first;
    }
    auto& entries = section_it->second;
    auto entry_it = entries.find(key);
    if (entry_it == entries.end()) {
      entries.emplace(std::string(key), std::string(value));
    } else {
      // For a repeated key the last value wins, even an empty one.
      entry_it->second.assign(value);
    }
  }
  return ini;
}

std::string_view FindIniValue(const ParsedIni& ini, std::string_view section, std::string_view key) {
  const auto section_it = ini.sections.find(section);
  if (section_it == ini.sections.end()) {
    return {};
  }
  const auto entry_it = section_it->second.find(key);
  if (entry_it == section_it->second.end()) {
    return {};
  }
  // The view points into ini, so ini must outlive it.
  return entry_it->second;
}

SecureBytes HexDecode(std::string_view hex) {
  SecureBytes bytes;
  if (hex.size() % 2 != 0) {
    return bytes;
  }
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigitValue(hex[i]);
    const int low = HexDigitValue(hex[i + 1]);
    if (high < 0 || low < 0) {
      // Drops the bytes decoded so far, so bad input looks the same as empty input to the caller.
      WipeBytes(bytes);
      return bytes;
    }
    bytes.push_back(static_cast<unsigned char>((high << 4) | low));
  }
  return bytes;
}

bool SplitMaskedValue(std::string_view value, SecureBytes& data, SecureBytes& salt) {
  WipeBytes(data);
  WipeBytes(salt);
  const std::size_t colon = value.find(':');
  if (value.empty() || colon == std::string_view::npos) {
    return false;
  }
  data = HexDecode(value.substr(0, colon));
  salt = HexDecode(value.substr(colon + 1));
  // A part that fails to decode counts as 0 bytes: "41:4" gives 1 and 0 and is refused. ":" gives
  // 0 and 0 and is accepted with both outputs empty, so callers that need a value must check for
  // that.
  if (data.size() != salt.size()) {
    WipeBytes(data);
    WipeBytes(salt);
    return false;
  }
  return true;
}

}  // namespace quarrow::native_detail
