// Writes native configuration files for tests by running the Python writer
// (Tools/NativeConfigWriter) with the key file the library was built with.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quarrow::test {

struct WriterApp {
  std::string app_id;
  std::string app_name;
  std::string secret;  // raw bytes, passed to the writer as hex
  std::string damage;  // see the writer's documentation; empty for none
};

struct WriterFile {
  std::string name;
  WriterApp main;
  std::vector<WriterApp> children;
  std::string server_url = "https://api.example.invalid/dispatcherv2";
  std::string app_version = "3.1.4";
};

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarrow-native-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) {
      std::filesystem::remove_all(path_, ignored);
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      // Only ASCII is expected in ids and names here; anything else is sent
      // as a code point of its own byte value.
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

inline std::string HexOf(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0x0f];
  }
  return hex;
}

inline std::string AppJson(const WriterApp& app) {
  std::string json = "{\"app_id\": " + JsonString(app.app_id) + ", \"app_name\": " + JsonString(app.app_name) +
                     ", \"secret_hex\": \"" + HexOf(app.secret) + "\"";
  if (!app.damage.empty()) {
    json += ", \"damage\": " + JsonString(app.damage);
  }
  return json + "}";
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes every file with one run of the writer; returns name -> contents.
// Fails the current test when the writer does not succeed.
inline std::map<std::string, std::string> WriteNativeFiles(const std::vector<WriterFile>& files) {
  std::map<std::string, std::string> contents;
  TempDir dir;
  if (dir.path().empty()) {
    ADD_FAILURE() << "cannot create a temporary directory";
    return contents;
  }
  std::string input = "{\"files\": [";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const WriterFile& file = files[i];
    input += i == 0 ? "" : ", ";
    input += "{\"path\": " + JsonString((dir.path() / (file.name + ".ini")).string()) +
            ", \"server_url\": " + JsonString(file.server_url) + ", \"app_version\": " +
            JsonString(file.app_version) + ", \"main\": " + AppJson(file.main) + ", \"children\": [";
    for (std::size_t c = 0; c < file.children.size(); ++c) {
      input += (c == 0 ? "" : ", ") + AppJson(file.children[c]);
    }
    input += "]}";
  }
  input += "]}";
  const std::filesystem::path input_path = dir.path() / "apps.json";
  std::ofstream(input_path, std::ios::binary) << input;

  const std::string command = std::string("'") + QW_NATIVE_TEST_PYTHON + "' '" + QW_NATIVE_TEST_WRITER +
                              "' --keys '" + QW_NATIVE_TEST_KEY_FILE + "' --input '" + input_path.string() + "'";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "the native configuration writer failed: " << command;
    return contents;
  }
  for (const WriterFile& file : files) {
    contents[file.name] = ReadFile(dir.path() / (file.name + ".ini"));
  }
  return contents;
}

}  // namespace quarrow::test
