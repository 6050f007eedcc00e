/// @file
/// CStringArray: the class library's growable array of CString.
#ifndef KELD_CLASSLIB_STRINGARRAY_H
#define KELD_CLASSLIB_STRINGARRAY_H

#include <OstrelKeld/classlib/Array.h>
#include <OstrelKeld/classlib/String.h>

/// A growable array of CString (see CArray for its rules).
class CStringArray : public CArray<CString, const char*> {};

#endif
