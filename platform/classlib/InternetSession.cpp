// The internet session classes' parts that do not depend on the transport.
#include <OstrelKeld/classlib/InternetSession.h>

#include <OstrelKeld/classlib/WinApp.h>

#include <cstring>


// The outputs are cleared even though there is no message, so a caller that ignores FALSE reads an
// empty string.
BOOL CException::GetErrorMessage(char* buffer, UINT maxLength, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (buffer && maxLength) *buffer = '\0';
  return FALSE;
}

// Passing TRUE means Delete frees the object, so it must be created with new.
CInternetException::CInternetException(DWORD error, DWORD_PTR context)
    : CException(TRUE), m_dwContext(context), m_dwError(error) {}

// FALSE means only that there was no buffer to fill; codes without a text of their own get the
// general one.
BOOL CInternetException::GetErrorMessage(char* buffer, UINT maxLength, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!buffer || !maxLength) return FALSE;
  const char* text = nullptr;
  switch (m_dwError) {
    case ERROR_INTERNET_TIMEOUT: text = "The operation timed out"; break;
    case ERROR_INTERNET_INVALID_URL: text = "The URL is invalid"; break;
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME: text = "The URL does not use a recognized protocol"; break;
    case ERROR_INTERNET_NAME_NOT_RESOLVED: text = "The server name or address could not be resolved"; break;
    case ERROR_INTERNET_CANNOT_CONNECT: text = "A connection with the server could not be established"; break;
    case ERROR_INTERNET_CONNECTION_ABORTED: text = "The connection with the server was terminated abnormally"; break;
    case ERROR_INTERNET_CONNECTION_RESET: text = "The connection with the server was reset"; break;
    case ERROR_INTERNET_SEC_CERT_ERRORS: text = "The server's certificate could not be verified"; break;
    case ERROR_HTTP_INVALID_SERVER_RESPONSE: text = "The server returned an invalid or unrecognized response"; break;
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR: text = "A secure channel could not be established"; break;
    case ERROR_MOD_NOT_FOUND: text = "The library the internet session needs could not be loaded"; break;
    default: text = "An internal error occurred in the internet session"; break;
  }
  // strncpy adds no NUL when the text is cut, hence the next line. With maxLength 10, "The URL is
  // invalid" becomes "The URL i".
  std::strncpy(buffer, text, maxLength - 1);
  buffer[maxLength - 1] = '\0';
  return TRUE;
}

CHttpFile::CHttpFile(DWORD status, std::string body, CString url)
    : m_dwStatus(status), m_body(std::move(body)), m_strURL(url) {}

// Inside a destructor the call reaches this class's Close, so a derived class must do its own
// cleanup.
CHttpFile::~CHttpFile() { Close(); }

// The status stays readable after Close, which clears only the body and the position.
BOOL CHttpFile::QueryInfoStatusCode(DWORD& statusCode) const {
  statusCode = m_dwStatus;
  return TRUE;
}

BOOL CHttpFile::ReadString(CString& line) {
  line.Empty();
  // A final line end adds no empty line: "a\n" gives "a" and then FALSE, while "a\n\nb" gives "a",
  // an empty line and "b".
  if (!m_bOpen || m_nReadPos >= m_body.size()) return FALSE;
  // Sites are kept on every kind of system: a line ends at LF, CR LF or a lone CR.
  std::size_t stop = m_body.find_first_of("\r\n", m_nReadPos);
  if (stop == std::string::npos) stop = m_body.size();
  line = CString(m_body.data() + m_nReadPos, static_cast<int>(stop - m_nReadPos));
  m_nReadPos = stop;
  if (m_nReadPos < m_body.size()) {
    // The position must pass the whole line end. In "a\r\nb" it goes from 1 to 2 and then to 3;
    // stopping at 2 would yield a false empty line.
    const bool carriageReturn = m_body[m_nReadPos++] == '\r';
    if (carriageReturn && m_nReadPos < m_body.size() && m_body[m_nReadPos] == '\n') ++m_nReadPos;
  }
  return TRUE;
}

void CHttpFile::Close() {
  m_bOpen = false;
  // Swapping with a temporary gives the memory back, which clear need not do. Calling Close again
  // does no harm, as the destructor does after an explicit Close.
  std::string().swap(m_body);
  m_nReadPos = 0;
}

// Only records the settings; no connection is opened here and the flags are ignored.
CInternetSession::CInternetSession(const char* agent, DWORD_PTR context, DWORD accessType, const char* proxyName,
                                   const char* proxyBypass, DWORD /*flags*/)
    : m_dwContext(context), m_dwAccessType(accessType) {
  // An empty agent is treated like a null one. If there is no application object either, the agent
  // stays empty.
  if (agent && *agent) {
    m_strAgent = agent;
  } else if (CWinApp* app = AfxGetApp()) {
    m_strAgent = app->m_pszAppName;
  }
  if (proxyName) m_strProxyName = proxyName;
  if (proxyBypass) m_strProxyBypass = proxyBypass;
}

CInternetSession::~CInternetSession() { Close(); }

// The members hold no connection or handle, so nothing needs releasing; a derived class may
// override this.
void CInternetSession::Close() {}
