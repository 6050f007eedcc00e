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
  // than currentVersion; empty otherwise, and on any failure to ask.
  CString GetNewerVersion(CString webName, CString currentVersion);

  // Four numbers from a dotted version; missing ones are 0.
  static VersionParts ParseVersion(const CString& text);
  // Component by component from the first, as signed numbers.
  static bool IsNewer(const VersionParts& published, const VersionParts& current);
  // The agent name the requests send.
  static CString AgentName();

  CString m_strBaseURL;
};

#endif
