#include "upgrade/WebUpgrader.h"

#include <OstrelKeld/classlib/HttpRequestRules.h>
#include <OstrelKeld/classlib/InternetSession.h>

#include "KeldBuildSettings.h"
#include "platform/os/LastError.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// Editors that save UTF-8 put this before the first line.
const char kUtf8Bom[] = "\xEF\xBB\xBF";

// atoi, except that a number too large for an int stays at the limit instead of
// wrapping, so an absurdly long published number is not read as a negative one.
std::int32_t AtoiSaturating(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(value);
}

// A published version is digits and dots; anything else (a word, a tab, a NUL
// byte that would end the string early) is no version at all.
bool IsVersionLine(const std::string& line) {
  return !line.empty() && line.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

CWebUpgrader::CWebUpgrader() {
  const char* site = std::getenv("KELD_WEB_BASE_URL");
  m_strBaseURL = site && *site ? site : KELD_SETTING_WEB_BASE_URL;
  // The version file's path is appended with its own "/".
  m_strBaseURL.TrimRight('/');
}

CWebUpgrader::~CWebUpgrader() = default;

CString CWebUpgrader::AgentName() { return CString("OstrelKeld/" KELD_SETTING_LIBRARY_VERSION); }

VersionParts CWebUpgrader::ParseVersion(const CString& text) {
  VersionParts parts{0, 0, 0, 0};
  const std::string all(text.GetString());  // up to the first NUL, as C strings end
  std::size_t pos = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    pos = all.find_first_not_of('.', pos);
    if (pos == std::string::npos) break;
    std::size_t end = all.find('.', pos);
    if (end == std::string::npos) end = all.size();
    parts[i] = AtoiSaturating(all.substr(pos, end - pos).c_str());
    pos = end;
  }
  return parts;
}

bool CWebUpgrader::IsNewer(const VersionParts& published, const VersionParts& current) {
  for (std::size_t i = 0; i < published.size(); ++i) {
    if (published[i] > current[i]) return true;
    if (published[i] < current[i]) return false;
  }
  return false;
}

CString CWebUpgrader::GetNewerVersion(CString webName, CString currentVersion) {
  CString url;
  url.Format("%s/SW/%s.txt", m_strBaseURL.GetString(), keld::internet::EscapePathSegment(webName.str()).c_str());
  CString result;
  // Set once the session is gone: closing its handles may leave a code of its own.
  const DWORD why = Ask(url, currentVersion, result);
  SetLastError(why);
  return result;
}

DWORD CWebUpgrader::Ask(const CString& url, const CString& currentVersion, CString& result) {
  DWORD why = ERROR_SUCCESS;
  CInternetSession session(AgentName(), 1, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  CHttpFile* file = nullptr;
  try {
    file = session.OpenURL(url, 1, INTERNET_FLAG_TRANSFER_ASCII, nullptr, 0);
    DWORD status = 0;
    if (!file)
      why = ERROR_INTERNET_CANNOT_CONNECT;
    else if (!file->QueryInfoStatusCode(status) || status > 300)
      why = ERROR_FILE_NOT_FOUND;
  } catch (CInternetException* e) {
    why = e->m_dwError ? e->m_dwError : ERROR_INTERNET_CANNOT_CONNECT;
    e->Delete();
  } catch (CException* e) {
    e->Delete();
    why = ERROR_INTERNET_INTERNAL_ERROR;
  } catch (const std::bad_alloc&) {
    why = ERROR_NOT_ENOUGH_MEMORY;
  }

  if (why == ERROR_SUCCESS) {
    CString line;
    if (file->ReadString(line) && line.Left(3) == kUtf8Bom) line = line.Mid(3);
    line.Remove(' ');
    if (!IsVersionLine(line.str()))
      why = ERROR_INVALID_DATA;
    else if (IsNewer(ParseVersion(line), ParseVersion(currentVersion)))
      result = line;
  }

  if (file) {
    file->Close();
    session.Close();
    delete file;
  }
  return why;
}
