// The internet session over WinInet, with the bounds a version check needs.
//
// WinInet's own time-outs bound a silent connection only on connect and request
// handles, never on the session, and not at all a server that trickles bytes or a
// name lookup that hangs; closing a handle from another thread wakes no call. So a
// worker thread makes the request, redirects are followed by hand, and the caller
// waits for the worker no longer than the request bound. A worker that outlasts it
// ends on its own and frees what it holds. Closing a request whose body is left
// unread makes WinInet read the rest first (seconds for a large body on a busy
// machine), so the answer to a cut body is handed over before the handles are
// closed. Any other answer waits for the close: a program that ends while a worker
// is still inside WinInet crashes on its way out under Wine.
#include <OstrelKeld/classlib/InternetSession.h>

#include <OstrelKeld/classlib/HttpRequestRules.h>

#include "platform/classlib/win32/WinInetCalls.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A call that fails this close to the deadline failed on the time-outs we gave it.
constexpr long kTimeoutSlackMs = 250;

// The handles a request opened, closed the last first once its answer is out.
class OpenHandles {
public:
  OpenHandles() = default;
  OpenHandles(const OpenHandles&) = delete;
  OpenHandles& operator=(const OpenHandles&) = delete;
  ~OpenHandles() { CloseAll(); }
  void CloseAll() {
    for (auto handle = m_handles.rbegin(); handle != m_handles.rend(); ++handle) InternetCloseHandle(*handle);
    m_handles.clear();
  }
  HINTERNET Keep(HINTERNET handle) {
    if (handle) m_handles.push_back(handle);
    return handle;
  }

private:
  std::vector<HINTERNET> m_handles;
};

// One request: what is asked, and what came of it.
struct Request {
  std::string url;
  std::string agent;
  DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG;
  std::string proxy;
  std::string bypass;
  std::vector<std::string> headers;
  DWORD_PTR context = 1;
  Clock::time_point deadline;
  HMODULE pinnedModule = nullptr;

  std::mutex mutex;
  std::condition_variable finishedSignal;
  bool finished = false;
  std::atomic<bool> abandoned{false};
  DWORD error = 0;
  DWORD status = 0;
  std::string body;
  bool bodyCut = false;  // the server had more to send than the cap
  std::string finalUrl;
};

long RemainingMs(const Request& request) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(request.deadline - Clock::now()).count());
}

// The error of the WinInet call that just failed.
DWORD FailureOf(const Request& request) {
  const DWORD error = GetLastError();
  if (error == ERROR_INTERNET_TIMEOUT || RemainingMs(request) < kTimeoutSlackMs) return ERROR_INTERNET_TIMEOUT;
  return error ? error : ERROR_INTERNET_INTERNAL_ERROR;
}

// Time-outs of zero would mean none at all; the caller checks that time is left.
void SetTimeouts(HINTERNET handle, const Request& request) {
  DWORD remaining = static_cast<DWORD>(std::max(1L, RemainingMs(request)));
  DWORD connect = std::min<DWORD>(remaining, CInternetSession::kConnectTimeoutMs);
  InternetSetOptionA(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
  InternetSetOptionA(handle, INTERNET_OPTION_SEND_TIMEOUT, &remaining, sizeof remaining);
  InternetSetOptionA(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &remaining, sizeof remaining);
}

bool EqualsNoCase(const std::string& a, const char* b) {
  return a.size() == std::char_traits<char>::length(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y;
         });
}

struct Target {
  bool secure = false;
  std::string host;
  INTERNET_PORT port = 0;
  std::string object;

  bool SameSite(const Target& other) const {
    return secure == other.secure && port == other.port && EqualsNoCase(host, other.host.c_str());
  }
};

// Only the web: neither the caller's URL nor a server's redirect may reach a local
// file or another protocol.
DWORD Crack(const std::string& url, Target& target) {
  const std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return ERROR_INTERNET_INVALID_URL;
  const std::string scheme = url.substr(0, colon);
  if (!EqualsNoCase(scheme, "http") && !EqualsNoCase(scheme, "https")) return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = 1;
  parts.dwUrlPathLength = 1;
  parts.dwExtraInfoLength = 1;
  if (!InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts) || !parts.lpszHostName ||
      parts.dwHostNameLength == 0)
    return ERROR_INTERNET_INVALID_URL;
  target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  target.port = parts.nPort;
  target.object.clear();
  if (parts.lpszUrlPath) target.object.append(parts.lpszUrlPath, parts.dwUrlPathLength);
  if (parts.lpszExtraInfo) target.object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (target.object.empty() || target.object[0] != '/') target.object.insert(0, "/");
  return 0;
}

// The Location of a redirect, empty when it has none.
std::string LocationOf(HINTERNET request) {
  std::string location(512, '\0');
  for (;;) {
    DWORD length = static_cast<DWORD>(location.size());
    if (HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location.data(), &length, nullptr)) {
      location.resize(length);
      return location;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || length <= location.size()) return {};
    location.resize(length + 1);
  }
}

// The redirect's target in full, as it will be sent.
std::string Resolve(const std::string& base, const std::string& location) {
  std::string combined(INTERNET_MAX_URL_LENGTH, '\0');
  for (;;) {
    DWORD length = static_cast<DWORD>(combined.size());
    if (InternetCombineUrlA(base.c_str(), location.c_str(), combined.data(), &length, ICU_NO_ENCODE)) {
      combined.resize(length);
      return keld::internet::CanonicalizeUrl(combined.c_str());
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || length <= combined.size()) return location;
    combined.resize(length + 1);
  }
}

// The caller's header lines for one hop. A redirect to another site does not carry
// the caller's credentials along, as curl does not.
std::string HeadersFor(const Request& request, bool sameSite) {
  std::string joined;
  for (const std::string& line : request.headers) {
    const std::string name = line.substr(0, line.find(':'));
    if (!sameSite && (EqualsNoCase(name, "authorization") || EqualsNoCase(name, "cookie"))) continue;
    joined += line;
    joined += "\r\n";
  }
  return joined;
}

// Makes the request, following redirects; the answer goes into request, the
// handles it opens into open.
DWORD Fetch(Request& request, OpenHandles& open) {
  HINTERNET session = open.Keep(InternetOpenA(request.agent.empty() ? nullptr : request.agent.c_str(),
                                              request.accessType, request.proxy.empty() ? nullptr : request.proxy.c_str(),
                                              request.bypass.empty() ? nullptr : request.bypass.c_str(), 0));
  if (!session) return FailureOf(request);

  std::string url = request.url;
  Target first;
  for (long hop = 0;; ++hop) {
    Target target;
    if (DWORD error = Crack(url, target)) return error;
    if (hop == 0) first = target;
    if (RemainingMs(request) <= 0 || request.abandoned) return ERROR_INTERNET_TIMEOUT;

    SetTimeouts(session, request);
    HINTERNET connection = open.Keep(InternetConnectA(session, target.host.c_str(), target.port, nullptr, nullptr,
                                                      INTERNET_SERVICE_HTTP, 0, request.context));
    if (!connection) return FailureOf(request);
    SetTimeouts(connection, request);
    const char* accept[] = {"*/*", nullptr};
    // Nothing cached or remembered: a second check makes a second request.
    DWORD flags = INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                  INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTH;
    if (target.secure) flags |= INTERNET_FLAG_SECURE;
    HINTERNET file = open.Keep(HttpOpenRequestA(connection, "GET", target.object.c_str(), nullptr, nullptr, accept,
                                                flags, request.context));
    if (!file) return FailureOf(request);
    SetTimeouts(file, request);
    const std::string headers = HeadersFor(request, target.SameSite(first));
    if (!HttpSendRequestA(file, headers.empty() ? nullptr : headers.c_str(),
                          static_cast<DWORD>(headers.size()), nullptr, 0))
      return FailureOf(request);

    DWORD status = 0;
    DWORD length = sizeof status;
    if (!HttpQueryInfoA(file, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr))
      return FailureOf(request);
    request.status = status;
    request.finalUrl = url;
    // As on every system: a redirect that cannot be followed is the response, with
    // its body when it names no target, without one past the limit.
    const std::string location = status >= 300 && status < 400 ? LocationOf(file) : std::string();
    if (!location.empty()) {
      if (hop == CInternetSession::kMaxRedirects) return 0;
      url = Resolve(url, location);
      continue;
    }

    char chunk[8192];
    for (;;) {
      if (request.abandoned || RemainingMs(request) <= 0) return ERROR_INTERNET_TIMEOUT;
      // One byte past the cap is enough to know the body goes on.
      const std::size_t room = CInternetSession::kMaxBodyBytes - request.body.size();
      const DWORD wanted = static_cast<DWORD>(std::min(sizeof chunk, room + 1));
      DWORD read = 0;
      if (!InternetReadFile(file, chunk, wanted, &read)) return FailureOf(request);
      if (read == 0) return 0;
      if (read > room) {
        request.body.append(chunk, room);
        keld::internet::KeepWholeLines(request.body);
        request.bodyCut = true;
        return 0;
      }
      request.body.append(chunk, read);
    }
  }
}

DWORD WINAPI RunRequest(void* parameter) {
  HMODULE pinned = nullptr;
  {
    std::unique_ptr<std::shared_ptr<Request>> owner(static_cast<std::shared_ptr<Request>*>(parameter));
    Request& request = **owner;
    pinned = request.pinnedModule;
    OpenHandles open;
    const DWORD error = Fetch(request, open);
    if (!request.bodyCut) open.CloseAll();
    std::lock_guard<std::mutex> lock(request.mutex);
    request.error = error;
    request.finished = true;
    request.finishedSignal.notify_all();
  }  // a cut body's handles close here, after the lock is given back
  // The module stays loaded until a worker the caller gave up on has left its code.
  FreeLibraryAndExitThread(pinned, 0);
  return 0;
}

}  // namespace

CHttpFile* CInternetSession::OpenURL(const char* url, DWORD_PTR context, DWORD /*flags*/, const char* headers,
                                     DWORD headersLength) {
  if (!url) throw new CInternetException(ERROR_INTERNET_INVALID_URL, context);
  // WinInet is loaded by the first request, not by making a session.
  if (!keld::WinInetLoaded()) throw new CInternetException(ERROR_MOD_NOT_FOUND, context);
  auto request = std::make_shared<Request>();
  request->url = keld::internet::CanonicalizeUrl(url);
  request->agent = m_strAgent.GetString();
  request->accessType = m_dwAccessType;
  request->proxy = m_strProxyName.GetString();
  request->bypass = m_strProxyBypass.GetString();
  request->headers = keld::internet::ExtraHeaderLines(headers, headersLength);
  request->context = context;
  request->deadline = Clock::now() + std::chrono::milliseconds(kRequestTimeoutMs);

  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&RunRequest),
                          &request->pinnedModule))
    throw new CInternetException(ERROR_INTERNET_INTERNAL_ERROR, context);
  auto* handedOver = new std::shared_ptr<Request>(request);
  HANDLE worker = CreateThread(nullptr, 0, RunRequest, handedOver, 0, nullptr);
  if (!worker) {
    FreeLibrary(request->pinnedModule);
    delete handedOver;
    throw new CInternetException(ERROR_INTERNET_INTERNAL_ERROR, context);
  }
  CloseHandle(worker);

  std::unique_lock<std::mutex> lock(request->mutex);
  if (!request->finishedSignal.wait_until(lock, request->deadline, [&] { return request->finished; })) {
    request->abandoned = true;
    throw new CInternetException(ERROR_INTERNET_TIMEOUT, context);
  }
  if (request->error) throw new CInternetException(request->error, context);
  return new CHttpFile(request->status, std::move(request->body), CString(request->finalUrl.c_str()));
}
