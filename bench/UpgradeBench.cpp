// The web check against its floor: a bare libcurl GET of the same version file on
// the same loopback server, in the same process. And what an unreachable site
// (a refused port) costs a start-up.
#include "upgrade/WebUpgrader.h"

#include "LoopbackServers.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdlib>
#include <string>

namespace {

// One loopback server, started on first use and never destroyed, answers both the bare GET and the
// upgrader's check, so the two timings differ only in client work. The upgrader is pointed at a
// site through KELD_WEB_BASE_URL, set before the timed loop; the refused case replaces that
// address with one where nothing answers.
LoopbackHttpServer& Site() {
  static LoopbackHttpServer* server = [] {
    auto* s = new LoopbackHttpServer;
    s->Serve("/SW/Bench.txt", 200, "9.1.0.0\r\n");
    s->Start();
    // libcurl takes proxy settings from the environment; this exempts the loopback address, so a
    // configured proxy cannot distort the timings.
    setenv("no_proxy", "127.0.0.1", 1);
    return s;
  }();
  return *server;
}

std::size_t Keep(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  // libcurl treats any count other than the bytes it passed as a write error and aborts the
  // transfer.
  return size * count;
}

void BM_BareCurlGet(benchmark::State& state) {
  const std::string url = Site().BaseURL() + "/SW/Bench.txt";
  curl_global_init(CURL_GLOBAL_DEFAULT);
  for (auto _ : state) {
    std::string body;
    // A new handle per iteration carries no open connection over, so every GET pays for its own
    // connect.
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("bare GET failed");
    curl_easy_cleanup(curl);
    benchmark::DoNotOptimize(body);
  }
}
BENCHMARK(BM_BareCurlGet)->UseRealTime();

void BM_GetNewerVersion(benchmark::State& state) {
  setenv("KELD_WEB_BASE_URL", Site().BaseURL().c_str(), 1);
  for (auto _ : state) {
    CWebUpgrader upgrader;
    CString newer = upgrader.GetNewerVersion("Bench", "5.2.1.0");
    // The served text ends in CR LF; the comparison expects the version without it.
    if (newer != "9.1.0.0") state.SkipWithError("check failed");
    benchmark::DoNotOptimize(newer);
  }
}
BENCHMARK(BM_GetNewerVersion)->UseRealTime();

void BM_GetNewerVersionRefused(benchmark::State& state) {
  LoopbackSocket closed(false);
  setenv("KELD_WEB_BASE_URL", closed.BaseURL().c_str(), 1);
  for (auto _ : state) {
    CWebUpgrader upgrader;
    CString newer = upgrader.GetNewerVersion("Bench", "5.2.1.0");
    if (!newer.IsEmpty()) state.SkipWithError("refused port answered");
    benchmark::DoNotOptimize(newer);
  }
}
BENCHMARK(BM_GetNewerVersionRefused)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
