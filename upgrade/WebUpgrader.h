// CWebUpgrader: asks the family's web site whether a newer version of a program is
// published. The site keeps one small text file per program whose first line is
// the newest released version.
#ifndef KELD_UPGRADE_WEBUPGRADER_H
#define KELD_UPGRADE_WEBUPGRADER_H

#include <OstrelKeld/classlib/Object.h>
#include <OstrelKeld/classlib/String.h>

#include <array>
#include <cstdint>

using VersionParts = std::array<std::int32_t, 4>;

class CWebUpgrader : public CObject {
public:
  // The base URL is the build's, unless KELD_WEB_BASE_URL names another site.
  CWebUpgrader();
  ~CWebUpgrader() override;

  // The published version of webName with its blanks removed, when it is newer
  // than currentVersion; empty otherwise, and on any failure to ask. Leaves why
  // as the last error: 0 for an answer (newer or not), 2 when the site has no
  // such file (a status past 300), 13 when its first line is not a version, else
  // the transport's code (12002 timed out, 12007 no such host, 12029 no
  // connection, 126 no transport library, ...).
  CString GetNewerVersion(CString webName, CString currentVersion);

  // Four numbers from a dotted version; missing ones are 0.
  static VersionParts ParseVersion(const CString& text);
  // Component by component from the first, as signed numbers.
  static bool IsNewer(const VersionParts& published, const VersionParts& current);
  // The agent name the requests send.
  static CString AgentName();

  CString m_strBaseURL;

private:
  // One request; the last-error code GetNewerVersion leaves.
  DWORD Ask(const CString& url, const CString& currentVersion, CString& result);
};

#endif
