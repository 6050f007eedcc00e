#include <OstrelKeld/Program.h>

#include "KeldBuildSettings.h"

#include <OstrelKeld/classlib/OleDateTime.h>

namespace {

// The web site spells names without the "32" of the Windows era and with "s" for "$".
CString WebSpelling(CString text) {
  // "Ze$de32" becomes "Zesde"; a "32" is removed wherever it stands, not only at the end.
  text.Replace("32", "");
  text.Replace('$', 's');
  return text;
}

}  // namespace

CProgram::CProgram(unsigned short id, CString name, CString storeName, CString exeName,
                   int firstYear, unsigned int logoResource)
    : m_strName(name),
      m_strStoreName(storeName),
      m_strExeName(exeName),
      m_nID(id),
      m_nFirstYear(firstYear),
      m_nLogoResource(logoResource) {}

CProgram::~CProgram() = default;

CString CProgram::GetCopyRight() const {
  CString line;
  line.Format("Copyright %4d - %d", m_nFirstYear, COleDateTime::GetCurrentTime().GetYear());
  return line;
}

CString CProgram::GetWebProgramName() const { return WebSpelling(m_strName).MakeUpper(); }

CString CProgram::GetWebFeaturesPage() const {
  CString page;
  page.Format("vorn_%sfeatures.asp", m_strName.GetString());
  // Case and blanks are kept: "Tessaloft32" gives "vorn_Tessaloftfeatures.asp".
  return WebSpelling(page);
}

CString CProgram::GetEmailAddress() const {
  // The mail domain passes through the same replacements, so a "32" or "$" in it would change as
  // well.
  return WebSpelling(m_strName + "@" + KELD_SETTING_MAIL_DOMAIN).MakeLower();
}
