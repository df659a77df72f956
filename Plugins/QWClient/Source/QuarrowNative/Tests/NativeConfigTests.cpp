// quarrow::NativeConfig reading files made by the independent Python writer,
// with signatures checked against OpenSSL's MD5.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "NativeWriterHarness.h"
#include "QuarrowNativeConfig.h"

namespace quarrow {
namespace {

using test::WriterApp;
using test::WriterFile;

// Secrets with NUL and high bytes: lengths must be honoured everywhere.
const std::string kMainSecret("main-\x00\x01\xfe-secret-0123456789", 26);
const std::string kOtherSecret = "other-secret";
// The second secret is 4 bytes, ending in two NULs. The third is 48 bytes, more than the 32 that
// one HMAC-SHA-256 output yields, so unmasking its shares takes a second counter value.
const std::string kChildSecrets[] = {"c0-secret", std::string("c1\x00\x00", 4), "c2-a-rather-longer-secret-of-the-third-child-app"};
const std::string kServerUrl = "https://api.example.invalid/dispatcherv2";
const std::string kVersion = "3.1.4";

// Builds body || secret in one buffer and hashes it with OpenSSL, so the expected value does not
// depend on the library's own MD5.
std::string ExpectedSignature(const std::string& body, const std::string& secret) {
  const std::string buffer = body + secret;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(buffer.data(), buffer.size(), digest, &size, EVP_md5(), nullptr);
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0f];
  }
  // Adding a char appends a real NUL, giving 33 characters to match what SignOf returns; the
  // literal "\0" would have added nothing.
  return hex + '\0';
}

// The 33 output bytes, or "failed" (with the output checked untouched).
std::string SignOf(const NativeConfig& config, const char* app_id, const std::string& body) {
  // One byte longer than Sign's output and filled with '#', so that a write past the end shows up
  // in the last byte.
  char out[NativeConfig::kSignatureSize + 1];
  std::memset(out, '#', sizeof(out));
  if (!config.Sign(app_id, reinterpret_cast<const unsigned char*>(body.data()), body.size(), out)) {
    EXPECT_EQ(std::string(out, sizeof(out)), std::string(sizeof(out), '#')) << "output written on failure";
    return "failed";
  }
  EXPECT_EQ(out[NativeConfig::kSignatureSize], '#') << "wrote past 33 bytes";
  // The explicit length keeps the terminating NUL in the string, so comparing it also checks that
  // Sign wrote one.
  return std::string(out, NativeConfig::kSignatureSize);
}

// A line view of a written file, for making variants of it.
class IniText {
 public:
  explicit IniText(const std::string& text) {
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines_.push_back(text.substr(start, end - start));
    }
    // Keeps whatever follows the last newline, even if empty: "a\nb\n" becomes "a", "b" and "".
    // Str() with its default separator therefore gives back the same text.
    lines_.push_back(text.substr(start));
  }

  std::string Str(const std::string& eol = "\n") const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      text += (i == 0 ? "" : eol) + lines_[i];
    }
    return text;
  }

  // Relies on the writer's exact " = " separator, three characters, and not on the parser's looser
  // rules.
  std::string Value(const std::string& section, const std::string& key) const {
    const std::string& line = lines_.at(Entry(section, key));
    return line.substr(line.find(" = ") + 3);
  }
  // Takes the line right below the header, which lets a test pick a share without knowing its
  // name. That line must be an entry.
  std::string FirstKey(const std::string& section) const {
    const std::string& line = lines_.at(Header(section) + 1);
    return line.substr(0, line.find(" = "));
  }
  IniText& Set(const std::string& section, const std::string& key, const std::string& value) {
    lines_.at(Entry(section, key)) = key + " = " + value;
    return *this;
  }
  IniText& Remove(const std::string& section, const std::string& key) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(Entry(section, key)));
    return *this;
  }
  // Repeated inserts at one index end up in reverse order, since each pushes the earlier ones
  // down.
  IniText& InsertAt(std::size_t index, const std::string& line) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), line);
    return *this;
  }
  // section is the bare name, but header is the whole new line with its brackets, so a test can
  // write a header in an unusual form.
  IniText& RenameSection(const std::string& section, const std::string& header) {
    lines_.at(Header(section)) = header;
    return *this;
  }
  IniText& Append(const std::string& line) {
    lines_.push_back(line);
    return *this;
  }
  std::size_t Entry(const std::string& section, const std::string& key) const {
    // Stops at the next line that starts with '[', so a key of the same name in a later section is
    // not found. rfind with position 0 is a prefix test.
    for (std::size_t i = Header(section) + 1; i < lines_.size() && lines_[i].rfind('[', 0) != 0; ++i) {
      if (lines_[i].rfind(key + " = ", 0) == 0) {
        return i;
      }
    }
    ADD_FAILURE() << "no " << key << " in [" << section << "]";
    // One past the last line, so the callers that use at() throw instead of going on with a wrong
    // line.
    return lines_.size();
  }
  std::size_t Header(const std::string& section) const {
    // Finds the first line that equals the bracketed name exactly; a repeated header further down
    // is not reached.
    const auto it = std::find(lines_.begin(), lines_.end(), "[" + section + "]");
    EXPECT_NE(it, lines_.end()) << "no section " << section;
    return static_cast<std::size_t>(it - lines_.begin());
  }
  std::vector<std::string>& lines() { return lines_; }

 private:
  std::vector<std::string> lines_;
};

class QuarrowNativeFileTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite: all the files come from a single call to the writer, and the
  // tests only read them.
  static void SetUpTestSuite() {
    const WriterApp main{"Main11001", "Orrindale", kMainSecret, ""};
    const std::vector<WriterApp> children = {{"11002", "Child zero", kChildSecrets[0], ""},
                                             {"11003", "Child one", kChildSecrets[1], ""},
                                             {"11004", "", kChildSecrets[2], ""}};
    std::vector<WriterFile> files = {
        {"base", main, children, kServerUrl, kVersion},
        {"other", {"99001", "Other", kOtherSecret, ""}, {}, "https://other.example.invalid/dispatcherv2", "9.9"},
        {"empty_secret", {"Main11001", "Orrindale", "", "empty_secret"}, {}},
        {"wrong_marker_main", {"Main11001", "Orrindale", kMainSecret, "wrong_marker"}, children},
        {"wrong_marker_child", main, children},
        {"long_share_3", {"Main11001", "Orrindale", kMainSecret, "long_share:3"}, children},
    };
    // Index 4 is "wrong_marker_child". Putting another entry ahead of it in the list above would
    // damage the wrong file.
    files[4].children[1].damage = "wrong_marker";
    // Seven shares are selected, and the other six are measured against the first, so positions 1
    // to 6 are the ones that can be too short.
    for (int position = 1; position <= 6; ++position) {
      files.push_back({"short_share_" + std::to_string(position),
                       {"Main11001", "Orrindale", kMainSecret, "short_share:" + std::to_string(position)},
                       children});
    }
    files_ = new std::map<std::string, std::string>(test::WriteNativeFiles(files));
  }
  static void TearDownTestSuite() {
    delete files_;
    files_ = nullptr;
  }

  // at() throws for a name that was not written, so a misspelt file name cannot pass for empty
  // text.
  static const std::string& File(const std::string& name) { return files_->at(name); }

  static bool Resolve(NativeConfig& config, const std::string& text) {
    // Passes the size explicitly, so text with NUL bytes in it reaches the parser whole.
    return config.ResolveContents(text.data(), text.size());
  }

  static void ExpectBaseRecord(const NativeConfig& config) {
    EXPECT_STREQ(config.GetAppId(), "Main11001");
    // Guards the three indexed checks below. A failed ASSERT returns from this helper only; the
    // calling test carries on.
    ASSERT_EQ(config.GetChildAppCount(), 3u);
    EXPECT_STREQ(config.GetChildAppId(0), "11002");
    EXPECT_STREQ(config.GetChildAppId(1), "11003");
    EXPECT_STREQ(config.GetChildAppId(2), "11004");
    EXPECT_STREQ(config.GetServerUrl(), kServerUrl.c_str());
    EXPECT_STREQ(config.GetAppVersion(), kVersion.c_str());
    EXPECT_EQ(SignOf(config, "Main11001", "{\"packetId\":1}"), ExpectedSignature("{\"packetId\":1}", kMainSecret));
  }

  static std::map<std::string, std::string>* files_;
};

std::map<std::string, std::string>* QuarrowNativeFileTest::files_ = nullptr;

TEST(QuarrowNativeConfig, UnresolvedObjectIsEmptyAndDoesNotSign) {
  NativeConfig config;
  EXPECT_FALSE(config.ResolveContents(nullptr, 0));
  EXPECT_FALSE(config.ResolveContents("", 0));
  // ":" is a well-formed masked value with no bytes in it, so this app would have an empty id. It
  // has to be refused.
  const std::string empty_id = "[credentials]\napp_id = :\n";
  EXPECT_FALSE(config.ResolveContents(empty_id.data(), empty_id.size()));
  EXPECT_STREQ(config.GetAppId(), "");
  EXPECT_EQ(config.GetChildAppCount(), 0u);
  EXPECT_STREQ(config.GetChildAppId(0), "");
  EXPECT_STREQ(config.GetServerUrl(), "");
  EXPECT_STREQ(config.GetAppVersion(), "");
  // An unresolved object reports "" as its main id, so this checks that asking for "" does not
  // count as a match.
  EXPECT_EQ(SignOf(config, "", "body"), "failed");
}

TEST_F(QuarrowNativeFileTest, ResolvesWriterFileAndSignsEveryApp) {
  NativeConfig config;
  ASSERT_TRUE(Resolve(config, File("base")));
  ExpectBaseRecord(config);
  // Index 3 is one past the last child. The result must be an empty string and not a null pointer,
  // which a caller might read through.
  ASSERT_NE(config.GetChildAppId(3), nullptr);
  EXPECT_STREQ(config.GetChildAppId(3), "");

  // The bodies cover no bytes, one byte, several MD5 blocks and NUL bytes. 1000 bytes plus the
  // 26-byte main secret make 1026, so that secret crosses the block boundary at 1024.
  const std::string bodies[] = {"", "x", std::string(1000, 'b'), std::string("\0\x01\x02", 3)};
  const std::pair<const char*, const std::string*> apps[] = {
      {"Main11001", &kMainSecret}, {"11002", &kChildSecrets[0]}, {"11003", &kChildSecrets[1]}, {"11004", &kChildSecrets[2]}};
  for (const auto& [app_id, secret] : apps) {
    for (const std::string& body : bodies) {
      SCOPED_TRACE(std::string(app_id) + " body size " + std::to_string(body.size()));
      EXPECT_EQ(SignOf(config, app_id, body), ExpectedSignature(body, *secret));
    }
  }

  // A null body of size 0 digests the secret alone.
  char out[NativeConfig::kSignatureSize];
  ASSERT_TRUE(config.Sign("11002", nullptr, 0, out));
  EXPECT_EQ(std::string(out, sizeof(out)), ExpectedSignature("", kChildSecrets[0]));
}

TEST_F(QuarrowNativeFileTest, SignRejectsUnknownIdsAndBadArguments) {
  NativeConfig config;
  ASSERT_TRUE(Resolve(config, File("base")));
  // Besides null and empty, these differ from the main id in case, or by one character missing or
  // added. "99001" is the main app of "other", which is not loaded here.
  for (const char* app_id : {static_cast<const char*>(nullptr), "", "main11001", "MAIN11001", "Main1100", "Main110011",
                             "99001"}) {
    SCOPED_TRACE(app_id == nullptr ? "null" : app_id);
    EXPECT_EQ(SignOf(config, app_id, "body"), "failed");
  }
  // Only the first element is '#', the rest are zero. That is enough, since a written signature
  // would begin with a hex digit.
  char out[NativeConfig::kSignatureSize] = {'#'};
  EXPECT_FALSE(config.Sign("Main11001", nullptr, 4, out));
  EXPECT_EQ(out[0], '#');
  const unsigned char body[] = "body";
  EXPECT_FALSE(config.Sign("Main11001", body, 4, nullptr));
}

TEST_F(QuarrowNativeFileTest, TextRules) {
  const IniText base(File("base"));
  const IniText other(File("other"));
  const std::vector<std::string> all_children = {"11002", "11003", "11004"};
  // One variant of the base file and what should come of it. The defaults describe the base file
  // itself, so a case lists only what its change affects.
  struct Case {
    const char* name;
    // A function instead of finished text, so the variant is built while its case runs and a
    // failure in IniText is reported under the case's name.
    std::function<std::string()> text;
    bool resolves;
    std::string main_id = "Main11001";
    std::string main_secret = kMainSecret;
    std::vector<std::string> children = {"11002", "11003", "11004"};
    std::string server_url = kServerUrl;
    std::string app_version = kVersion;
  };
  auto edit = [&](std::function<void(IniText&)> change) {
    // Holds change by copy because the returned function outlives this call. base is held by
    // reference and copied on each run, so one case's edits do not reach the next.
    return [&base, change] {
      IniText text = base;
      change(text);
      return text.Str();
    };
  };
  const Case cases[] = {
      {"as written", edit([](IniText&) {}), true},
      {"CRLF line ends", [&] { return base.Str("\r\n"); }, true},
      {"comments, blanks and stray lines",
       edit([](IniText& t) {
         for (const char* section : {"credentials", "client_tuning", "child_1", "config"}) {
           const std::size_t at = t.Header(section) + 1;
           // All four go in at the same index, so they end up in reverse order, with "no equals
           // sign" directly below the header.
           t.InsertAt(at, "  # app_id = :").InsertAt(at, "\t; server_url = nowhere").InsertAt(at, "").InsertAt(at, "no equals sign");
         }
       }),
       true},
      {"capitalised id section", edit([](IniText& t) { t.RenameSection("credentials", "[Credentials]"); }), false},
      {"blank after the bracket", edit([](IniText& t) { t.RenameSection("credentials", "[ credentials]"); }), false},
      {"second app_id wins",
       edit([&other](IniText& t) {
         // Only the id changes. The shares in "client_tuning" stay, so the case expects id 99001
         // to sign with the main app's secret.
         t.InsertAt(t.Entry("credentials", "app_id") + 1, "app_id = " + other.Value("credentials", "app_id"));
       }),
       true, "99001"},
      {"malformed first app_id, good last",
       edit([](IniText& t) { t.InsertAt(t.Entry("credentials", "app_id"), "app_id = :"); }), true},
      {"good first app_id, empty last",
       edit([](IniText& t) { t.InsertAt(t.Entry("credentials", "app_id") + 1, "app_id = :"); }), false},
      {"app_id ':'", edit([](IniText& t) { t.Set("credentials", "app_id", ":"); }), false},
      {"app_id odd digits", edit([](IniText& t) { t.Set("credentials", "app_id", "414:42"); }), false},
      {"app_id missing", edit([](IniText& t) { t.Remove("credentials", "app_id"); }), false},
      {"app_name ':'", edit([](IniText& t) { t.Set("credentials", "app_name", ":"); }), true},
      {"app_name malformed", edit([](IniText& t) { t.Set("credentials", "app_name", "41:4"); }), true},
      {"app_name missing", edit([](IniText& t) { t.Remove("credentials", "app_name"); }), true},
      {"share missing", edit([](IniText& t) { t.Remove("client_tuning", t.FirstKey("client_tuning")); }), false},
      {"share malformed", edit([](IniText& t) { t.Set("client_tuning", t.FirstKey("client_tuning"), "abc:de"); }),
       false},
      {"share under a repeated header",
       edit([](IniText& t) {
         // Moves the first share to the end of the file under a second "[client_tuning]" header.
         // The app resolves only if both parts are read as one section.
         const std::size_t at = t.Header("client_tuning") + 1;
         // Copied by value, because the erase below would leave a reference pointing at another
         // line.
         const std::string share = t.lines()[at];
         t.lines().erase(t.lines().begin() + static_cast<std::ptrdiff_t>(at));
         t.Append("[client_tuning]").Append(share);
       }),
       true},
      {"upper-case hex digits",
       edit([](IniText& t) {
         for (std::string& line : t.lines()) {
           const std::size_t at = line.find(" = ");
           // Picks the masked values by their ':'. The server URL has one too, but it is plain
           // text compared exactly, so it is left alone.
           if (at != std::string::npos && line.find(':') != std::string::npos && line.rfind("server_url", 0) != 0) {
             // Starts at the separator, because upper-casing the key would make it a different
             // key. The lambda takes unsigned char since std::toupper is undefined for negative
             // values.
             std::transform(line.begin() + static_cast<std::ptrdiff_t>(at), line.end(),
                            line.begin() + static_cast<std::ptrdiff_t>(at), [](unsigned char c) { return std::toupper(c); });
           }
         }
       }),
       true},
      {"gap after child 0", edit([](IniText& t) { t.RenameSection("child_1", "[child_01]"); }), true, "Main11001",
       kMainSecret, {"11002"}},
      {"empty child 0 header",
       edit([](IniText& t) { t.RenameSection("child_0", "[child_zero]").Append("[child_0]"); }), true, "Main11001",
       kMainSecret, {}},
      {"child without a share", edit([](IniText& t) { t.Remove("child_1", t.FirstKey("child_1")); }), false},
      {"child without an id", edit([](IniText& t) { t.Remove("child_2", "app_id"); }), false},
      {"no config section", edit([](IniText& t) { t.RenameSection("config", "[Config]"); }), true, "Main11001",
       kMainSecret, all_children, "", ""},
      {"';' and '#' in a plain value",
       edit([](IniText& t) { t.Set("config", "server_url", "https://h/dispatcherv2?a=1;b=2 # c"); }), true,
       "Main11001", kMainSecret, all_children, "https://h/dispatcherv2?a=1;b=2 # c"},
      {"NUL bytes in a comment and a trailing line",
       edit([](IniText& t) { t.InsertAt(0, std::string("; \0 [credentials]", 17)).Append(std::string("\0junk", 5)); }),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NativeConfig config;
    // A wrong outcome ends the whole test here, so the cases after it are not run.
    ASSERT_EQ(Resolve(config, c.text()), c.resolves);
    if (!c.resolves) {
      // Each case has a new object, so after a refused text there is no earlier record and the id
      // must still be empty.
      EXPECT_STREQ(config.GetAppId(), "");
      continue;
    }
    EXPECT_EQ(config.GetAppId(), c.main_id);
    // Gathers the ids through the public getters, so the comparison covers their number and order
    // at once.
    std::vector<std::string> children;
    for (std::size_t i = 0; i < config.GetChildAppCount(); ++i) {
      children.push_back(config.GetChildAppId(i));
    }
    EXPECT_EQ(children, c.children);
    EXPECT_EQ(config.GetServerUrl(), c.server_url);
    EXPECT_EQ(config.GetAppVersion(), c.app_version);
    // Signing shows that the shares were read correctly too, which the ids alone would not.
    EXPECT_EQ(SignOf(config, c.main_id.c_str(), "payload"), ExpectedSignature("payload", c.main_secret));
  }
}

TEST_F(QuarrowNativeFileTest, SharesThatDoNotOpenFailTheResolve) {
  const char* failing[] = {"wrong_marker_main", "wrong_marker_child", "empty_secret",  "short_share_1",
                           "short_share_2",     "short_share_3",      "short_share_4", "short_share_5",
                           "short_share_6"};
  for (const char* name : failing) {
    SCOPED_TRACE(name);
    NativeConfig config;
    // One bad app is enough to refuse the file, even a child whose main app is intact.
    EXPECT_FALSE(Resolve(config, File(name)));
    EXPECT_STREQ(config.GetAppId(), "");
  }
  // A selected share longer than the first only contributes its first bytes.
  NativeConfig config;
  ASSERT_TRUE(Resolve(config, File("long_share_3")));
  EXPECT_EQ(SignOf(config, "Main11001", "body"), ExpectedSignature("body", kMainSecret));
}

TEST_F(QuarrowNativeFileTest, FailedResolveKeepsTheHeldRecord) {
  NativeConfig config;
  ASSERT_TRUE(Resolve(config, File("base")));
  // Kept as a pointer on purpose; the loop below compares addresses with it.
  const char* app_id = config.GetAppId();
  // Only the last child loses a share. The main app and the other two children are intact, so this
  // checks that a partly good file replaces nothing.
  const std::string missing_share = IniText(File("base")).Remove("child_2", IniText(File("base")).FirstKey("child_2")).Str();
  for (const std::string* text : {&File("wrong_marker_child"), &File("short_share_4"), &missing_share}) {
    EXPECT_FALSE(Resolve(config, *text));
    // Both sides are char pointers, so EXPECT_EQ compares addresses, not text. The refused files
    // carry the same main id, so equal text would not show that the old record is still held.
    EXPECT_EQ(config.GetAppId(), app_id);
    ExpectBaseRecord(config);
  }
  EXPECT_FALSE(config.ResolveContents(nullptr, 10));
  ExpectBaseRecord(config);

  // A successful resolve replaces the record, so app_id must not be used from here on.
  ASSERT_TRUE(Resolve(config, File("other")));
  EXPECT_STREQ(config.GetAppId(), "99001");
  // "other" has no children, so a count above 0 would mean that some were left over from the base
  // file.
  EXPECT_EQ(config.GetChildAppCount(), 0u);
  EXPECT_STREQ(config.GetServerUrl(), "https://other.example.invalid/dispatcherv2");
  EXPECT_STREQ(config.GetAppVersion(), "9.9");
  EXPECT_EQ(SignOf(config, "99001", "b"), ExpectedSignature("b", kOtherSecret));
  // Ids of the replaced record, main and child, must no longer find a secret to sign with.
  EXPECT_EQ(SignOf(config, "Main11001", "b"), "failed");
  EXPECT_EQ(SignOf(config, "11002", "b"), "failed");
}

}  // namespace
}  // namespace quarrow
