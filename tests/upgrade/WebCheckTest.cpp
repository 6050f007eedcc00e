/*
 * Runs the web version check against servers on the loopback address and compares its answer,
 * where an empty string means no newer version. The site's address travels through
 * KELD_WEB_BASE_URL, which has to be set before the check runs; the check then asks for a text
 * file under /SW/ named after the application. Tests lay down the server's paths, start it, run
 * the check and in some cases read back the requests it recorded. Further tests point the check at
 * servers that refuse, hang or drip and hold it to a time bound. The last ones need no server and
 * fix how version texts are split and compared.
 */
#include <OstrelKeld/KeldModule.h>

#include "upgrade/WebUpgrader.h"

#include "KeldBuildSettings.h"

#include "LoopbackServers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// Every check below, however the site misbehaves, must give its answer within the
// request bound of 5 s (with room for a loaded machine), never the minutes that an
// unbounded client would wait in front of the splash.
constexpr auto kBound = std::chrono::seconds(8);

struct WebCheck : ::testing::Test {
  void SetUp() override {
    // Keeps a proxy named in the environment from coming between the check and the loopback
    // server.
    setenv("no_proxy", "127.0.0.1", 1);
    // The address is read before any test calls Start, so the server must know its port from
    // construction on.
    setenv("KELD_WEB_BASE_URL", server.BaseURL().c_str(), 1);
  }
  void TearDown() override { unsetenv("KELD_WEB_BASE_URL"); }

  // Each check gets an upgrader of its own, so nothing carries over from one case to the next.
  CString Check(const char* webName, const char* current = "5.2.1.0") {
    CWebUpgrader upgrader;
    return upgrader.GetNewerVersion(webName, current);
  }

  LoopbackHttpServer server;
};

// The name serves twice, as the web name asked for and as the file name under /SW/, so it must be
// unique in the table.
struct Published {
  const char* name;
  int status;
  // A std::string, since some bodies hold a NUL. Built without its length of 9, the "Nul" body
  // would end after "9.0" and read as a good, newer version.
  std::string body;
  const char* current;
  const char* expected;
};

TEST_F(WebCheck, AnswersWhatTheSitePublishes) {
  const Published cases[] = {
      {"Newer", 200, "5.2.1.1\n", "5.2.1.0", "5.2.1.1"},
      {"Same", 200, "5.2.1.0\n", "5.2.1.0", ""},
      {"Older", 200, "5.1.9.9", "5.2.1.0", ""},
      {"Short", 200, "5.3\r\n", "5.2.1.0", "5.3"},
      {"ShortOlder", 200, "5.2", "5.2.1.0", ""},
      {"Blanks", 200, " 5. 3 .0.0\r\nnotes\n", "5.2.1.0", "5.3.0.0"},
      // A version line is digits and dots, blanks aside; anything else is none.
      {"Beta", 200, "6.0.0.0 beta\n", "5.2.1.0", ""},
      {"Tab", 200, "6.0\t1\n", "5.2.1.0", ""},
      {"Nul", 200, std::string("9.0\0.0.0\n", 9), "5.2.1.0", ""},
      {"Escape", 200, "9.0\x1b[2J\n", "5.2.1.0", ""},
      {"EightBit", 200, "9.0\xff\n", "5.2.1.0", ""},
      {"NoVersion", 200, "0.0.0.1\n", "Not Found", "0.0.0.1"},
      {"NoVersionZero", 200, "0.0.0.0\n", "Not Found", ""},
      {"Signed", 200, "-1.0.0.0\n", "0.0.0.0", ""},
      {"Status300", 300, "6.0.0.0", "5.2.1.0", "6.0.0.0"},
      {"Status301", 301, "6.0.0.0", "5.2.1.0", ""},
      {"Status404", 404, "6.0.0.0", "5.2.1.0", ""},
      {"Status500", 500, "6.0.0.0", "5.2.1.0", ""},
      {"Empty", 200, "", "5.2.1.0", ""},
      {"EmptyFirstLine", 200, "\n6.0.0.0\n", "5.2.1.0", ""},
      {"NoLineEnd", 200, "6.0.0.0", "5.2.1.0", "6.0.0.0"},
      {"CrLineEnds", 200, "6.0.0.0\r7.0.0.0\r", "5.2.1.0", "6.0.0.0"},
      {"Bom", 200, "\xEF\xBB\xBF" "5.3\r\n", "5.2.1.0", "5.3"},
      {"BomCrLineEnds", 200, "\xEF\xBB\xBF" "6.0.0.0\r5.0\r", "5.2.1.0", "6.0.0.0"},
      {"BomOnlyFirstLine", 200, "\xEF\xBB\xBF\n6.0.0.0\n", "5.2.1.0", ""},
      {"BomInside", 200, "6.0\xEF\xBB\xBF\n", "5.2.1.0", ""},
      {"Binary", 200, std::string("\x00\xff\xfe\x01\r\n9.0", 8), "5.2.1.0", ""},
      {"Huge", 200, "6.0.0.0\n" + std::string(10 << 20, 'x'), "5.2.1.0", "6.0.0.0"},
      {"HugeOneLine", 200, std::string(10 << 20, 'x'), "5.2.1.0", ""},
      // Cut at the cap this line would read "5.2.1.1": a cut line is no line at all.
      {"LongFirstLine", 200, std::string(64 * 1024 - 7, ' ') + "5.2.1.10\n", "5.2.1.0", ""},
  };
  for (const Published& c : cases) server.Serve(std::string("/SW/") + c.name + ".txt", c.status, c.body);
  server.Start();
  for (const Published& c : cases) {
    // The clock starts anew for each case, so the bound holds for every single check and not for
    // their sum.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Check(c.name, c.current), c.expected) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, kBound) << c.name;
  }
}

// A site that streams without end: the check reads the first line at the cap and
// answers at once, however long the transport takes to let go of the connection.
TEST_F(WebCheck, ReadsTheFirstLineOfABodyThatNeverEnds) {
  server.ServeEndless("/SW/Endless.txt", "6.0.0.0\n");
  server.Start();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Check("Endless"), "6.0.0.0");
  EXPECT_LT(std::chrono::steady_clock::now() - start, kBound);
}

TEST_F(WebCheck, FollowsARedirectToTheVersionFile) {
  server.Redirect("/SW/Moved.txt", 302, "/files/Moved-v6.txt");
  server.Serve("/files/Moved-v6.txt", 200, "6.0.0.0\n");
  server.Redirect("/SW/Loop.txt", 302, "/SW/Loop.txt");
  server.Start();
  EXPECT_EQ(Check("Moved"), "6.0.0.0");
  EXPECT_EQ(Check("Loop"), "");
  // The loop is given up after the first request and five redirects.
  int loopRequests = 0;
  // The list also holds the requests of the "Moved" check, so only the loop's own path adds 1.
  for (const std::string& path : server.Paths()) loopRequests += path == "/SW/Loop.txt";
  EXPECT_EQ(loopRequests, 6);
}

TEST_F(WebCheck, AsksForTheNamedFileWithTheLibrarysAgent) {
  server.Serve("/SW/Helper.txt", 200, "1.0\n");
  server.Start();
  CKeldModule module;
  EXPECT_EQ(module.CheckWebsiteForHelperAppUpgrades("Helper", "0.9"), "1.0");
  // Fatal on a wrong count, because the lines below index the first entry.
  ASSERT_EQ(server.Paths().size(), 1u);
  EXPECT_EQ(server.Paths()[0], "/SW/Helper.txt");
  EXPECT_EQ(server.Agents()[0], "OstrelKeld/" KELD_SETTING_LIBRARY_VERSION);
}

// Whatever a web name holds, it names one file of the versions folder.
TEST_F(WebCheck, AWebNameNeverLeavesTheVersionsFolder) {
  // No path is served here: the answers are ignored and only the requests matter.
  server.Start();
  CKeldModule module;
  // The second text is the request target as sent, with its escapes. Separators become %2F and
  // %5C, so dots beside them stay part of one file name, and ".." merely gives "...txt". A percent
  // sign is escaped itself: "%2e" goes out as "%252e", which decodes once to the name as given.
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"../../etc/CVB", "/SW/..%2F..%2Fetc%2FCVB.txt"},
      {"..\\..\\etc\\CVB", "/SW/..%5C..%5Cetc%5CCVB.txt"},
      {"..", "/SW/...txt"},
      {"a/./b", "/SW/a%2F.%2Fb.txt"},
      {"%2e%2e%2fetc", "/SW/%252e%252e%252fetc.txt"},
      {"x?y=1#z", "/SW/x%3Fy=1%23z.txt"},
      {"Corvel Beam32", "/SW/Corvel%20Beam32.txt"},
      {"Ze$de32 (v2)", "/SW/Ze$de32%20(v2).txt"},
  };
  for (const auto& c : cases) module.CheckWebsiteForHelperAppUpgrades(c.name, "1.0");
  const std::vector<std::string> sent = server.Targets();
  // The loop below pairs requests and cases by index, which needs exactly one request per name, in
  // the order of the checks.
  ASSERT_EQ(sent.size(), std::size(cases));
  for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], cases[i].path) << cases[i].name;
}

TEST_F(WebCheck, ChecksACatalogueApplicationByItsStoreName) {
  server.Serve("/SW/BRK.txt", 200, "7.0.0.0\n");
  server.Start();
  CKeldModule module;
  // The old text shows that the call really overwrites its result. The name is found whatever its
  // case, and the file asked for is BRK, not the name passed in.
  CString newer = "stale";
  module.CheckForUpgradeExternal("bRAKVELL", "5.2.1.0", newer);
  EXPECT_EQ(newer, "7.0.0.0");
  EXPECT_EQ(server.Paths(), std::vector<std::string>{"/SW/BRK.txt"});
}

TEST_F(WebCheck, AsksNothingForUnknownApplicationsOrThePlaceholder) {
  server.Serve("/SW/.txt", 200, "7.0.0.0\n");
  server.Start();
  CKeldModule module;
  for (const char* name : {"No Such Program", "<Select Software>", ""}) {
    CString newer = "stale";
    module.CheckForUpgradeExternal(name, "5.2.1.0", newer);
    EXPECT_EQ(newer, "") << name;
  }
  EXPECT_TRUE(server.Paths().empty());
}

TEST_F(WebCheck, BaseUrlWithATrailingSlashStillNamesTheFile) {
  server.Serve("/SW/Slash.txt", 200, "6.0\n");
  server.Start();
  // Replaces the address from the set-up. Joined carelessly, it would give "//SW/Slash.txt", which
  // is not the path served.
  setenv("KELD_WEB_BASE_URL", (server.BaseURL() + "/").c_str(), 1);
  EXPECT_EQ(Check("Slash"), "6.0");
}

// Has no server of its own; each test supplies the address, and the tear-down removes it again.
struct UnreachableSite : ::testing::Test {
  void SetUp() override { setenv("no_proxy", "127.0.0.1", 1); }
  void TearDown() override { unsetenv("KELD_WEB_BASE_URL"); }

  // The result of a check against base, and that it came within the bound.
  void ExpectNoAnswer(const std::string& base) {
    setenv("KELD_WEB_BASE_URL", base.c_str(), 1);
    const auto start = std::chrono::steady_clock::now();
    CWebUpgrader upgrader;
    EXPECT_EQ(upgrader.GetNewerVersion("Brk", "5.2.1.0"), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, kBound);
  }
};

TEST_F(UnreachableSite, RefusedPort) {
  LoopbackSocket closed(false);
  ExpectNoAnswer(closed.BaseURL());
}

TEST_F(UnreachableSite, ServerThatNeverAnswers) {
  LoopbackSocket silent(true);
  ExpectNoAnswer(silent.BaseURL());
}

// Bytes keep arriving, so a limit on silence alone might never run out; only a bound on the whole
// request ends this check in time.
TEST_F(UnreachableSite, ServerThatDripsAByteASecond) {
  DrippingServer drip;
  ExpectNoAnswer(drip.BaseURL());
}

TEST_F(UnreachableSite, UrlsThatAreNotTheWeb) {
  ExpectNoAnswer("file:///etc");
  ExpectNoAnswer("http://bad host");
  ExpectNoAnswer("");
}

// Empty pieces are skipped, not read as zero: "7..3" gives 7, 3. Pieces after the fourth are
// dropped and missing ones are 0. Within a piece, leading blanks and a sign are accepted and
// reading stops at the first other character, so "3x" is 3 and "r5" is 0. Numbers too large for an
// int stop at its limits.
TEST(ParseVersion, ReadsFourAtoiPieces) {
  struct Case {
    const char* text;
    VersionParts parts;
  } cases[] = {
      {"5.2.1.0", {5, 2, 1, 0}},  {"5.2", {5, 2, 0, 0}},       {"1.2.3.4.5", {1, 2, 3, 4}},
      {"7..3", {7, 3, 0, 0}},     {"r5.2", {0, 2, 0, 0}},      {"", {0, 0, 0, 0}},
      {"..5.", {5, 0, 0, 0}},     {" -1.+2. 3x.4", {-1, 2, 3, 4}}, {"Not Found", {0, 0, 0, 0}},
      {"99999999999.1", {2147483647, 1, 0, 0}}, {"-99999999999", {-2147483647 - 1, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(CWebUpgrader::ParseVersion(c.text), c.parts) << c.text;
  // Even 300 digits must end at the upper limit and not wrap round to some other number.
  EXPECT_EQ(CWebUpgrader::ParseVersion(CString(std::string(300, '9'))), (VersionParts{2147483647, 0, 0, 0}));
}

TEST(ParseVersion, ComparesComponentsInOrderAsSignedNumbers) {
  EXPECT_TRUE(CWebUpgrader::IsNewer({5, 3, 0, 0}, {5, 2, 1, 0}));
  EXPECT_FALSE(CWebUpgrader::IsNewer({5, 2, 0, 0}, {5, 2, 1, 0}));
  EXPECT_FALSE(CWebUpgrader::IsNewer({5, 2, 1, 0}, {5, 2, 1, 0}));
  EXPECT_TRUE(CWebUpgrader::IsNewer({0, 0, 0, 1}, {0, 0, 0, 0}));
  EXPECT_FALSE(CWebUpgrader::IsNewer({-1, 9, 9, 9}, {0, 0, 0, 0}));
  EXPECT_TRUE(CWebUpgrader::IsNewer({0, 0, 0, 0}, {-1, 0, 0, 0}));
}

}  // namespace
