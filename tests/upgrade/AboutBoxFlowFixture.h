// The start-up flow of AboutBox against a web site of the test's own, with a
// fixed clock, for the program Brakvell at version 5.2.1.0.
#ifndef KELD_TESTS_UPGRADE_ABOUTBOXFLOWFIXTURE_H
#define KELD_TESTS_UPGRADE_ABOUTBOXFLOWFIXTURE_H

// Before anything that brings in windows.h: the sockets header must come first.
#include "LoopbackServers.h"

#include "tests/ui/DialogTestSupport.h"
#ifndef _WIN32
#include "tests/os/ElfImage.h"
#endif

#include "upgrade/UpgradeNotify.h"

#include "res/ResourceIds.h"

#include "LocalTime.h"

#include <OstrelKeld/classlib/OleDateTime.h>

#include <ctime>
#include <mutex>
#include <string>

namespace flow {

const unsigned kJan1st2009 = 39814;
inline std::time_t g_now = 0;
inline std::time_t Clock() { return g_now; }

// Noon of a day number, local time.
inline std::time_t NoonOf(unsigned day) {
  return LocalTime(2009, 1, 1 + static_cast<int>(day - kJan1st2009), 12);
}

}  // namespace flow

class FlowFixture : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
#ifndef _WIN32
    // The running program carries version 5.2.1.0, found on PATH. On Windows the
    // run puts a brakvell.exe with that version resource on the search path.
    ElfImage elf;
    elf.notes.push_back({"FDO", 0xcafe1a7e, ElfImage::Payload({"040904b0=5.2.1.0"})});
    TempTree::WriteFile(bin + "/brakvell", elf.Build());
    chmod((bin + "/brakvell").c_str(), 0755);
#endif
    server.Handle("/SW/BRAKVELL.txt", [this] {
      std::lock_guard<std::mutex> lock(mutex);
      return LoopbackReply{200, published, {}};
    });
    server.Start();
    setenv("KELD_WEB_BASE_URL", server.BaseURL().c_str(), 1);
    AfxSetClock(flow::Clock);
    SetDay(flow::kJan1st2009);
    Init("Brakvell");
    ASSERT_EQ(module.GetVersion(), "5.2.1.0");
  }
  void TearDown() override {
    AfxSetClock(nullptr);
    unsetenv("KELD_WEB_BASE_URL");
    unsetenv("KELD_SNAPSHOT_DIR");
  }
  void SetDay(unsigned day) { flow::g_now = flow::NoonOf(day); }
  void Publish(const std::string& version) {
    std::lock_guard<std::mutex> lock(mutex);
    published = version + "\n";
  }
  std::string W0() { return module.GetRegistryTHISAPPExternal("Brakvell", "W0").GetString(); }
  std::size_t Requests() { return server.Paths().size(); }

  LoopbackHttpServer server;
  std::mutex mutex;
  std::string published = "5.2.1.0\n";
};

#endif
