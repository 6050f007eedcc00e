// The internet session over libcurl: proxies from the environment, the bounds a
// version check needs, and WinInet's error codes.
#include <OstrelKeld/classlib/InternetSession.h>

#include <OstrelKeld/classlib/HttpRequestRules.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "platform/classlib/posix/CurlCalls.h"

namespace {

void InitCurlOnce() {
  // curl_global_init is not safe to race; every session goes through here first.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

DWORD InternetErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT:
      return ERROR_INTERNET_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return ERROR_INTERNET_SEC_CERT_ERRORS;
    case CURLE_SSL_CONNECT_ERROR:
      return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_PARTIAL_FILE:
      return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_OUT_OF_MEMORY:
      return 8;  // ERROR_NOT_ENOUGH_MEMORY
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

struct Transfer {
  std::string body;
  bool capped = false;
};

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
  Transfer& t = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  const std::size_t room = CInternetSession::kMaxBodyBytes - t.body.size();
  if (bytes > room) {
    // Returning short ends the transfer; what we kept is the response.
    t.body.append(data, room);
    t.capped = true;
    return 0;
  }
  t.body.append(data, bytes);
  return bytes;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

CHttpFile* CInternetSession::OpenURL(const char* url, DWORD_PTR context, DWORD /*flags*/, const char* headers,
                                     DWORD headersLength) {
  // libcurl is loaded by the first request, not by making a session.
  if (!keld::CurlLoaded()) throw new CInternetException(ERROR_MOD_NOT_FOUND, context);
  InitCurlOnce();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl || !url) throw new CInternetException(ERROR_INTERNET_INTERNAL_ERROR, context);
  CURL* h = curl.get();
  Transfer transfer;

  const std::string canonical = keld::internet::CanonicalizeUrl(url);
  curl_easy_setopt(h, CURLOPT_URL, canonical.c_str());
  // Only the web: neither the caller's URL nor a server's redirect may reach a local
  // file or another protocol.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  // No signals: the host's own handlers stay its own. The time-outs below bound the
  // name lookup too (the threaded resolver is waited for no longer than they allow),
  // but on cleanup libcurl would still join a lookup that hangs - a silent name
  // server held start-up for 10 to 30 s. Quick exit leaves that thread to end on
  // its own.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, kRequestTimeoutMs);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  if (!m_strAgent.IsEmpty()) curl_easy_setopt(h, CURLOPT_USERAGENT, m_strAgent.GetString());
  if (m_dwAccessType == INTERNET_OPEN_TYPE_DIRECT) {
    curl_easy_setopt(h, CURLOPT_PROXY, "");
  } else if (m_dwAccessType == INTERNET_OPEN_TYPE_PROXY) {
    curl_easy_setopt(h, CURLOPT_PROXY, m_strProxyName.GetString());
    if (!m_strProxyBypass.IsEmpty()) curl_easy_setopt(h, CURLOPT_NOPROXY, m_strProxyBypass.GetString());
  }

  std::unique_ptr<curl_slist, SlistDeleter> headerList;
  for (const std::string& one : keld::internet::ExtraHeaderLines(headers, headersLength)) {
    curl_slist* grown = curl_slist_append(headerList.get(), one.c_str());
    if (grown) {
      headerList.release();
      headerList.reset(grown);
    }
  }
  if (headerList) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());

  CURLcode code = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_WRITE_ERROR && transfer.capped) code = CURLE_OK;
  if (transfer.capped) keld::internet::KeepWholeLines(transfer.body);
  if (code == CURLE_TOO_MANY_REDIRECTS && status >= 300 && status < 400) {
    // As WinInet does: a redirect that cannot be followed is the response.
    transfer.body.clear();
    code = CURLE_OK;
  }
  if (code != CURLE_OK) throw new CInternetException(InternetErrorOf(code), context);

  char* effective = nullptr;
  curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
  return new CHttpFile(static_cast<DWORD>(status), std::move(transfer.body), CString(effective ? effective : url));
}
