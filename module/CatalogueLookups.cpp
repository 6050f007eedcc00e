/*
 * Answers questions about IDs by walking a catalogue's rows, with a reserved number for no match.
 */
#include "module/CatalogueLookups.h"

unsigned int AppNumOf(const CProgramArray& programs, const CString& name) {
  for (INT_PTR i = 0; i < programs.GetSize(); ++i) {
    CProgram* row = programs.GetAt(i);
    if (row->GetName() == name) return row->GetID();
  }
  return kNoAppNum;
}

int HighestApplicationID(const CProgramArray& programs) {
  // The index is signed: an empty catalogue has upper bound -1 and skips the loop.
  for (INT_PTR i = programs.GetUpperBound(); i >= 0; --i) {
    unsigned short id = programs.GetAt(i)->GetID();
    if (id != kTestRowID) return id;
  }
  return kNoHighestID;
}
