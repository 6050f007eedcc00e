/// @file
/// The family's product catalogue: one CProgram per application, built into every
/// CProgramArray in a fixed order. Plain values: any thread may use an object it
/// does not share with another thread; no KeldInit needed.
#ifndef OSTRELKELD_PROGRAM_H
#define OSTRELKELD_PROGRAM_H

#include <OstrelKeld/classlib/ObArray.h>
#include <OstrelKeld/classlib/String.h>
#include <OstrelKeld/classlib/TypedPtrArray.h>

/// One row of the catalogue: an application of the family.
class AFX_EXT_CLASS CProgram : public CObject {
public:
  /// A row with its ID, name, store name (its settings and web version file),
  /// executable name, first year of its copyright and logo bitmap resource ID.
  CProgram(unsigned short id, CString name, CString storeName, CString exeName, int firstYear,
           unsigned int logoResource);
  /// Releases the row.
  ~CProgram() override;

  /// The product ID (0 the placeholder, 999 the test row).
  unsigned short GetID() const { return m_nID; }
  /// The catalogue name, as KeldInit takes it.
  CString GetName() const { return m_strName; }
  /// The short code naming the settings file and the web version file; empty
  /// for the placeholder.
  CString GetStoreName() const { return m_strStoreName; }
  /// The executable's file name.
  CString GetExeName() const { return m_strExeName; }
  /// The ID of the logo bitmap among the library's resources.
  unsigned int GetAppLogoResource() const { return m_nLogoResource; }
  /// The first year of the copyright.
  int GetFirstYear() const { return m_nFirstYear; }

  /// `Copyright <first year, width 4> - <this year>`.
  CString GetCopyRight() const;
  /// The name as the web site's paths spell it: "32" removed, "$" as "s", capitals.
  CString GetWebProgramName() const;
  /// `vorn_<name>features.asp` with "32" removed and "$" as "s".
  CString GetWebFeaturesPage() const;
  /// `<name>@<mail domain>`, "32" removed, "$" as "s", in small letters.
  CString GetEmailAddress() const;

private:
  CString m_strName;
  CString m_strStoreName;
  CString m_strExeName;
  unsigned short m_nID;
  int m_nFirstYear;
  unsigned int m_nLogoResource;
};

/// The whole catalogue, which owns its rows. A row pointer lives as long as the
/// array.
class AFX_EXT_CLASS CProgramArray : public CTypedPtrArray<CObArray, CProgram*> {
public:
  /// Builds every row of the catalogue, in its fixed order.
  CProgramArray();
  /// Deletes the rows.
  ~CProgramArray() override;
  /// Not copyable: it owns its rows.
  CProgramArray(const CProgramArray&) = delete;
  /// Not copyable.
  CProgramArray& operator=(const CProgramArray&) = delete;

  /// First row with this ID; the ID is compared as an unsigned 16-bit number, so a
  /// negative id matches nothing. Null when there is none.
  CProgram* GetProgram(int id) const;
  /// First row whose name equals name ignoring case; null when there is none.
  CProgram* GetProgram(const CString& name) const;
  /// The same for a C string.
  CProgram* GetProgram(const char* name) const { return GetProgram(CString(name)); }
};

#endif
