// First: on Windows the sockets' header must come before windows.h.
#include "LoopbackServers.h"

#include <OstrelKeld/classlib/InternetSession.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

struct Session : ::testing::Test {
  void SetUp() override { setenv("no_proxy", "127.0.0.1", 1); }
  void TearDown() override { setenv("http_proxy", "", 1); }

  // The response to url, or the error code of the exception thrown instead.
  std::unique_ptr<CHttpFile> Open(const std::string& url, DWORD* error = nullptr, const char* headers = nullptr) {
    CInternetSession session("KeldTest/1");
    try {
      return std::unique_ptr<CHttpFile>(session.OpenURL(url.c_str(), 1, INTERNET_FLAG_TRANSFER_ASCII, headers));
    } catch (CInternetException* e) {
      if (error) *error = e->m_dwError;
      e->Delete();
      return nullptr;
    }
  }
  static DWORD Status(CHttpFile& file) {
    DWORD status = 0;
    EXPECT_TRUE(file.QueryInfoStatusCode(status));
    return status;
  }

  LoopbackHttpServer server;
};

// LF, CR LF and a lone CR each end a line.
TEST_F(Session, ReadsTheBodyLineByLineWithoutLineEnds) {
  server.Serve("/lines", 200, "first\r\nsecond\n\nthird\rfourth\r\r\n\n\rlast\r");
  server.Start();
  auto file = Open(server.BaseURL() + "/lines");
  ASSERT_TRUE(file);
  EXPECT_EQ(Status(*file), 200u);
  CString line;
  const char* expected[] = {"first", "second", "", "third", "fourth", "", "", "", "last"};
  for (const char* e : expected) {
    ASSERT_TRUE(file->ReadString(line));
    EXPECT_EQ(line, e);
  }
  EXPECT_FALSE(file->ReadString(line));
  EXPECT_EQ(line, "");
  file->Close();
  EXPECT_FALSE(file->ReadString(line));
}

TEST_F(Session, SendsBlanksInTheUrlEscaped) {
  server.Serve("/SW/QUILVETH PRO.txt", 200, "9.0.0.0\n");
  server.Start();
  auto file = Open(server.BaseURL() + "/SW/QUILVETH PRO.txt");
  ASSERT_TRUE(file);
  EXPECT_EQ(Status(*file), 200u);
  CString line;
  ASSERT_TRUE(file->ReadString(line));
  EXPECT_EQ(line, "9.0.0.0");
}

TEST_F(Session, SendsTheAgentAndReportsErrorStatusesAsResponses) {
  server.Serve("/missing", 404, "gone\n");
  server.Start();
  auto file = Open(server.BaseURL() + "/missing");
  ASSERT_TRUE(file);
  EXPECT_EQ(Status(*file), 404u);
  EXPECT_EQ(server.Agents(), std::vector<std::string>{"KeldTest/1"});
}

// A line with a stray line end of its own is dropped whole, so it cannot smuggle in
// a header; the caller's credentials do not follow a redirect to another site.
TEST_F(Session, SendsTheCallersHeaderLinesToTheirSiteOnly) {
  LoopbackHttpServer other;
  other.Serve("/there", 200, "6.0\n");
  other.Start();
  server.Redirect("/here", 302, other.BaseURL() + "/there");
  server.Start();
  auto file = Open(server.BaseURL() + "/here", nullptr,
                   "X-Keld-Site: one\r\nAuthorization: Basic a2VsZDprZWxk\r\nX-Keld-Bad: 1\nX-Keld-Smuggled: 2\r\n");
  ASSERT_TRUE(file);
  EXPECT_EQ(Status(*file), 200u);
  const auto first = server.Requests();
  const auto second = other.Requests();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0].Header("X-Keld-Site"), "one");
  EXPECT_EQ(first[0].Header("Authorization"), "Basic a2VsZDprZWxk");
  EXPECT_EQ(second[0].Header("X-Keld-Site"), "one");
  EXPECT_EQ(second[0].Header("Authorization"), "");
  for (const auto& request : {first[0], second[0]}) {
    EXPECT_EQ(request.Header("User-Agent"), "KeldTest/1");
    EXPECT_EQ(request.Header("X-Keld-Bad"), "");
    EXPECT_EQ(request.Header("X-Keld-Smuggled"), "");
  }
}

TEST_F(Session, FollowsFiveRedirectsAndShowsTheSixth) {
  // /five/0 reaches its file in five hops, /six/0 needs six.
  for (int i = 0; i < 5; ++i) server.Redirect("/five/" + std::to_string(i), 302, "/five/" + std::to_string(i + 1));
  server.Serve("/five/5", 200, "arrived\n");
  for (int i = 0; i < 6; ++i) server.Redirect("/six/" + std::to_string(i), 302, "/six/" + std::to_string(i + 1));
  server.Serve("/six/6", 200, "arrived\n");
  server.Start();
  auto five = Open(server.BaseURL() + "/five/0");
  ASSERT_TRUE(five);
  EXPECT_EQ(Status(*five), 200u);
  EXPECT_EQ(five->GetFileURL(), CString((server.BaseURL() + "/five/5").c_str()));
  auto six = Open(server.BaseURL() + "/six/0");
  ASSERT_TRUE(six);
  EXPECT_EQ(Status(*six), 302u);
}

TEST_F(Session, ARedirectBeyondTheLimitIsTheResponse) {
  server.Redirect(R"(/loop)", 307, "/loop");
  server.Redirect("/bare", 301, "");
  server.Serve("/choices", 300, "6.0.0.0\n");
  server.Start();
  auto loop = Open(server.BaseURL() + "/loop");
  ASSERT_TRUE(loop);
  EXPECT_EQ(Status(*loop), 307u);
  CString line;
  EXPECT_FALSE(loop->ReadString(line));
  auto bare = Open(server.BaseURL() + "/bare");
  ASSERT_TRUE(bare);
  EXPECT_EQ(Status(*bare), 301u);
  // Naming no target, it is read like any other response.
  auto choices = Open(server.BaseURL() + "/choices");
  ASSERT_TRUE(choices);
  EXPECT_EQ(Status(*choices), 300u);
  ASSERT_TRUE(choices->ReadString(line));
  EXPECT_EQ(line, "6.0.0.0");
}

// Of a body past the cap only the whole lines within its first 64 KiB are read; the
// line the cap cuts is dropped rather than handed on short.
TEST_F(Session, KeepsOnlyTheWholeLinesOfTheFirst64KiBOfABody) {
  const std::string second(60 * 1024, 'b');
  server.Serve("/big", 200, "first\n" + second + "\n" + std::string(1 << 20, 'a'));
  server.Serve("/one", 200, std::string(1 << 20, 'a'));
  server.Serve("/cr", 200, "first\r" + std::string(1 << 20, 'a'));
  server.Start();
  auto file = Open(server.BaseURL() + "/big");
  ASSERT_TRUE(file);
  CString line;
  ASSERT_TRUE(file->ReadString(line));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(file->ReadString(line));
  EXPECT_EQ(line.GetLength(), static_cast<int>(second.size()));
  EXPECT_FALSE(file->ReadString(line));
  auto one = Open(server.BaseURL() + "/one");
  ASSERT_TRUE(one);
  EXPECT_FALSE(one->ReadString(line));
  auto cr = Open(server.BaseURL() + "/cr");
  ASSERT_TRUE(cr);
  ASSERT_TRUE(cr->ReadString(line));
  EXPECT_EQ(line, "first");
  EXPECT_FALSE(cr->ReadString(line));
}

TEST_F(Session, FailuresToReachTheSiteThrow) {
  LoopbackSocket closed(false);
  struct Case {
    std::string url;
    DWORD error;
  } cases[] = {
      {closed.BaseURL(), ERROR_INTERNET_CANNOT_CONNECT},
      // https is spoken too: the refusal comes before any handshake.
      {closed.BaseURL("https"), ERROR_INTERNET_CANNOT_CONNECT},
      {"file:///etc/passwd", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"gopher://127.0.0.1/", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"http://", ERROR_INTERNET_INVALID_URL},
  };
  for (const Case& c : cases) {
    DWORD error = 0;
    EXPECT_FALSE(Open(c.url, &error)) << c.url;
    EXPECT_EQ(error, c.error) << c.url;
  }
}

// However the site stalls, the request ends within its bound of 5 s (the test allows
// for a loaded machine) with a time-out.
TEST_F(Session, ASiteThatStallsTimesOut) {
  LoopbackSocket silent(true);
  DrippingServer drip;
  for (const std::string& url : {silent.BaseURL() + "/SW/x.txt", drip.BaseURL() + "/SW/x.txt"}) {
    const auto start = std::chrono::steady_clock::now();
    DWORD error = 0;
    EXPECT_FALSE(Open(url, &error)) << url;
    EXPECT_EQ(error, ERROR_INTERNET_TIMEOUT) << url;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8)) << url;
  }
}

TEST_F(Session, ARedirectCannotLeaveTheWeb) {
  server.Redirect("/local", 302, "file:///etc/passwd");
  server.Start();
  DWORD error = 0;
  EXPECT_FALSE(Open(server.BaseURL() + "/local", &error));
  EXPECT_EQ(error, ERROR_INTERNET_UNRECOGNIZED_SCHEME);
}

// The access type decides whether the machine's proxy, the caller's or none is used.
TEST_F(Session, GoesThroughTheProxyItsAccessTypeNames) {
  LoopbackHttpServer proxy;
  proxy.Start();
  server.Serve("/x", 200, "1\n");
  server.Start();
  const std::string url = server.BaseURL() + "/x";
  const std::string proxyAddress = "127.0.0.1:" + std::to_string(proxy.Port());
  struct Case {
    const char* what;
    DWORD access;
    const char* noProxy;
    const char* bypass;
    bool viaProxy;
  } cases[] = {
#ifndef _WIN32
      // Wine reads the machine's proxy from the environment once a process, and
      // Windows from its own settings, never from what a test changes.
      {"the machine's proxy", INTERNET_OPEN_TYPE_PRECONFIG, "", nullptr, true},
      {"the machine's proxy, bypassed", INTERNET_OPEN_TYPE_PRECONFIG, "127.0.0.1", nullptr, false},
#endif
      {"no proxy", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, false},
      {"the caller's proxy", INTERNET_OPEN_TYPE_PROXY, "", nullptr, true},
      {"the caller's proxy, bypassed", INTERNET_OPEN_TYPE_PROXY, "", "127.0.0.1", false},
  };
  setenv("http_proxy", ("http://" + proxyAddress).c_str(), 1);
  for (const Case& c : cases) {
    setenv("no_proxy", c.noProxy, 1);
    const std::size_t before = proxy.Paths().size();
    CInternetSession session("KeldTest/1", 1, c.access, c.access == INTERNET_OPEN_TYPE_PROXY ? proxyAddress.c_str() : nullptr,
                             c.bypass);
    DWORD status = 0;
    try {
      std::unique_ptr<CHttpFile> file(session.OpenURL(url.c_str()));
      file->QueryInfoStatusCode(status);
    } catch (CInternetException* e) {
      e->Delete();
    }
    const auto asked = proxy.Paths();
    if (c.viaProxy) {
      ASSERT_EQ(asked.size(), before + 1) << c.what;
      EXPECT_EQ(asked.back(), url) << c.what;
      EXPECT_EQ(status, 404u) << c.what;
    } else {
      EXPECT_EQ(asked.size(), before) << c.what;
      EXPECT_EQ(status, 200u) << c.what;
    }
  }
}

TEST_F(Session, ExceptionsCarryAMessage) {
  CInternetException e(ERROR_INTERNET_TIMEOUT, 7);
  char text[64];
  UINT help = 1;
  EXPECT_TRUE(e.GetErrorMessage(text, sizeof text, &help));
  EXPECT_STREQ(text, "The operation timed out");
  EXPECT_EQ(help, 0u);
  char tiny[4];
  EXPECT_TRUE(e.GetErrorMessage(tiny, sizeof tiny));
  EXPECT_STREQ(tiny, "The");
  EXPECT_EQ(e.m_dwContext, 7u);
}

}  // namespace
