/*
 * Builds the fixed catalogue of programs and finds rows in it by ID or name. The constructor
 * allocates the rows, the array owns them, and the destructor deletes them. Both lookups scan from
 * the front and return a pointer to the owned row, or null without a match, so callers must
 * neither delete it nor keep it longer than the array.
 */
#include <OstrelKeld/Program.h>

namespace {

// Logo 1220 is the family's common logo, for rows without one of their own.
constexpr unsigned int kCommonLogo = 1220;

}  // namespace

// IDs and names must stay unique, because a lookup stops at the first match. The third argument
// names the program's settings file, so changing it leaves existing settings behind.
CProgramArray::CProgramArray() {
  // KeldInit falls back to this row for unknown names, so ID 0 must exist.
  Add(new CProgram(0, "<Select Software>", "", "", 0, kCommonLogo));
  // 999 lies above the product IDs, so this row must not move to the end.
  Add(new CProgram(999, "Keld Test Bench", "KTB", "keldhost", 2009, 1222));
  Add(new CProgram(17, "Brakvell", "BRK", "brakvell", 1994, 1207));
  Add(new CProgram(1, "Tessaloft32", "TSL", "tessaloft", 1983, 1208));
  Add(new CProgram(9, "Ze$de32", "ZSD", "zesde", 1989, 1209));
  Add(new CProgram(4, "Quilveth Pro", "QVP", "quilveth", 1991, kCommonLogo));
  Add(new CProgram(5, "Orvane Draft", "ORD", "orvdraft", 1992, 1210));
  Add(new CProgram(14, "Hexlund Surveyor", "HXS", "hexlund", 1998, 1211));
  Add(new CProgram(22, "Plinth$et", "PLS", "plinthset", 2005, kCommonLogo));
  Add(new CProgram(15, "Corvel Beam32", "CVB", "corvbeam", 1999, 1212));
  Add(new CProgram(20, "Marrovane", "MRV", "marrovane", 2003, 1213));
  Add(new CProgram(21, "Tindra Flow", "TdF", "tindraflow", 2004, kCommonLogo));
  Add(new CProgram(18, "Strevik32", "STV", "strevik", 2001, 1214));
  Add(new CProgram(11, "Gallowmere Loads", "GML", "gallowmere", 1996, 1215));
  Add(new CProgram(8, "Nubris Grid", "NBG", "nubrisgrid", 1988, kCommonLogo));
  Add(new CProgram(19, "Ferrowynd", "FRW", "ferrowynd", 2002, 1216));
  Add(new CProgram(16, "Kestadel Pipe", "KPipe", "kestadel", 2000, 1217));
  Add(new CProgram(13, "Ambrelux", "AMX", "ambrelux", 1997, kCommonLogo));
  Add(new CProgram(10, "Vintrel Plot32", "VPL", "vintrelplot", 1990, 1218));
  Add(new CProgram(6, "Dornhal Survey", "DSv", "dornhal", 1985, kCommonLogo));
  // A plug-in library of its hosts rather than a program of its own.
  Add(new CProgram(23, "Oskenfeld", "OSK", "liboskenfeld.so", 2006, 1219));
  Add(new CProgram(24, "Halvory Mesh", "HMesh", "halvorymesh", 2007, 1221));
  // The highest product ID stays last: GetHighestApplicationID relies on it.
  Add(new CProgram(25, "Quendra32", "QND", "quendra", 2008, kCommonLogo));
}

CProgramArray::~CProgramArray() {
  // The array holds plain pointers, and RemoveAll alone would drop them without freeing the rows.
  for (INT_PTR i = 0; i < GetSize(); ++i) delete GetAt(i);
  RemoveAll();
}

CProgram* CProgramArray::GetProgram(int id) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CProgram* row = GetAt(i);
    // A negative id turns into a large unsigned number that no 16-bit ID equals, so it finds
    // nothing.
    if (static_cast<unsigned int>(row->GetID()) == static_cast<unsigned int>(id)) return row;
  }
  return nullptr;
}

CProgram* CProgramArray::GetProgram(const CString& name) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CProgram* row = GetAt(i);
    // Case is ignored but the whole name must match: "tessaloft32" finds ID 1, "Tessaloft" finds
    // nothing.
    if (row->GetName().CompareNoCase(name) == 0) return row;
  }
  return nullptr;
}
