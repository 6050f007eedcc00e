// The family's product catalogue: one CProgram per application, built into every
// CProgramArray in a fixed order.
#ifndef OSTRELKELD_PROGRAM_H
#define OSTRELKELD_PROGRAM_H

#include <OstrelKeld/classlib/ObArray.h>
#include <OstrelKeld/classlib/String.h>
#include <OstrelKeld/classlib/TypedPtrArray.h>

class AFX_EXT_CLASS CProgram : public CObject {
public:
  CProgram(unsigned short id, CString name, CString storeName, CString exeName, int firstYear,
           unsigned int logoResource);
  ~CProgram() override;

  unsigned short GetID() const { return m_nID; }
  CString GetName() const { return m_strName; }
  CString GetStoreName() const { return m_strStoreName; }
  CString GetExeName() const { return m_strExeName; }
  unsigned int GetAppLogoResource() const { return m_nLogoResource; }
  int GetFirstYear() const { return m_nFirstYear; }

  // "Copyright <first year, width 4> - <this year>".
  CString GetCopyRight() const;
  // The name as the web site's paths spell it: "32" removed, "$" as "s", capitals.
  CString GetWebProgramName() const;
  // "vorn_<name>features.asp" with "32" removed and "$" as "s".
  CString GetWebFeaturesPage() const;
  // <name>@<mail domain>, "32" removed, "$" as "s", in small letters.
  CString GetEmailAddress() const;

private:
  CString m_strName;
  CString m_strStoreName;
  CString m_strExeName;
  unsigned short m_nID;
  int m_nFirstYear;
  unsigned int m_nLogoResource;
};

class AFX_EXT_CLASS CProgramArray : public CTypedPtrArray<CObArray, CProgram*> {
public:
  CProgramArray();
  ~CProgramArray() override;
  CProgramArray(const CProgramArray&) = delete;
  CProgramArray& operator=(const CProgramArray&) = delete;

  // First row with this ID; the ID is compared as an unsigned 16-bit number, so a
  // negative id matches nothing. Null when there is none.
  CProgram* GetProgram(int id) const;
  // First row whose name equals name ignoring case; null when there is none.
  CProgram* GetProgram(const CString& name) const;
  CProgram* GetProgram(const char* name) const { return GetProgram(CString(name)); }
};

#endif
