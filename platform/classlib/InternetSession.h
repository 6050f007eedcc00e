// CInternetSession, CHttpFile and CInternetException: the class library's internet
// session classes, for fetching small documents over HTTP or HTTPS.
//
// The same on every system: the proxy is the one the access type names (the
// machine's is the system's setting on Windows and the environment's http_proxy,
// https_proxy, no_proxy elsewhere, as curl reads them), redirects are followed up to
// kMaxRedirects and only to http and https, and the waiting is bounded
// (kConnectTimeoutMs to connect, kRequestTimeoutMs for the whole request, name
// resolution included), because callers run this in front of a user's window.
// Only the whole lines within the first kMaxBodyBytes of a body are kept.
#ifndef KELD_CLASSLIB_INTERNETSESSION_H
#define KELD_CLASSLIB_INTERNETSESSION_H

#include <OstrelKeld/classlib/Exception.h>
#include <OstrelKeld/classlib/String.h>

#include <cstdint>
#include <string>

#ifdef _WIN32
#include <OstrelKeld/classlib/win32/SdkHeaders.h>
#else
typedef std::uintptr_t DWORD_PTR;

// Access types and flags of the session and the request.
constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;
constexpr DWORD PRE_CONFIG_INTERNET_ACCESS = INTERNET_OPEN_TYPE_PRECONFIG;
constexpr DWORD INTERNET_FLAG_TRANSFER_ASCII = 0x00000001;
constexpr DWORD INTERNET_FLAG_TRANSFER_BINARY = 0x00000002;

// The WinInet error codes a failed request reports.
enum : DWORD {
  ERROR_INTERNET_TIMEOUT = 12002,
  ERROR_INTERNET_INTERNAL_ERROR = 12004,
  ERROR_INTERNET_INVALID_URL = 12005,
  ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006,
  ERROR_INTERNET_NAME_NOT_RESOLVED = 12007,
  ERROR_INTERNET_CANNOT_CONNECT = 12029,
  ERROR_INTERNET_CONNECTION_ABORTED = 12030,
  ERROR_INTERNET_CONNECTION_RESET = 12031,
  ERROR_INTERNET_SEC_CERT_ERRORS = 12055,
  ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152,
  ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157,
};
// The transport's own library could not be loaded, as LoadLibrary reports it.
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
#endif

class CInternetException : public CException {
public:
  explicit CInternetException(DWORD error, DWORD_PTR context = 1);
  BOOL GetErrorMessage(char* buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

  DWORD_PTR m_dwContext;
  DWORD m_dwError;
};

// The response to one request, read from memory: the whole transfer has finished
// (or been cut at the size limit) by the time OpenURL hands it out.
class CHttpFile : public CObject {
public:
  ~CHttpFile() override;
  CHttpFile(const CHttpFile&) = delete;
  CHttpFile& operator=(const CHttpFile&) = delete;

  // The final response's status; a redirect shows only when it could not be followed.
  BOOL QueryInfoStatusCode(DWORD& statusCode) const;
  // The next line of the body without its "\n", "\r\n" or "\r"; FALSE at the end.
  virtual BOOL ReadString(CString& line);
  virtual void Close();

  // The URL the response finally came from, after redirects.
  CString GetFileURL() const { return m_strURL; }

private:
  friend class CInternetSession;
  CHttpFile(DWORD status, std::string body, CString url);

  DWORD m_dwStatus;
  std::string m_body;
  std::size_t m_nReadPos = 0;
  CString m_strURL;
  bool m_bOpen = true;
};

class CInternetSession : public CObject {
public:
  static constexpr long kConnectTimeoutMs = 3000;
  static constexpr long kRequestTimeoutMs = 5000;
  static constexpr long kMaxRedirects = 5;
  static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

  // A null agent sends the current module's application name, as the class
  // library does.
  explicit CInternetSession(const char* agent = nullptr, DWORD_PTR context = 1,
                            DWORD accessType = PRE_CONFIG_INTERNET_ACCESS, const char* proxyName = nullptr,
                            const char* proxyBypass = nullptr, DWORD flags = 0);
  ~CInternetSession() override;
  CInternetSession(const CInternetSession&) = delete;
  CInternetSession& operator=(const CInternetSession&) = delete;

  // Sends a GET for an http or https URL and receives the response. Returns the
  // response, the caller's to delete; throws CInternetException* when there is none
  // (a name that does not resolve, a refused or timed-out connection, a bad URL, a
  // broken transfer; ERROR_MOD_NOT_FOUND when the transport cannot be loaded). headers: extra request header lines, "\r\n"-separated.
  CHttpFile* OpenURL(const char* url, DWORD_PTR context = 1, DWORD flags = INTERNET_FLAG_TRANSFER_ASCII,
                     const char* headers = nullptr, DWORD headersLength = static_cast<DWORD>(-1));
  virtual void Close();

  const CString& GetAgent() const { return m_strAgent; }

private:
  CString m_strAgent;
  DWORD_PTR m_dwContext;
  DWORD m_dwAccessType;
  CString m_strProxyName;
  CString m_strProxyBypass;
};

#endif
