/// @file
/// CTypedPtrArray<BASE, TYPE>: a pointer array of the class library with typed access
/// over an untyped base (here CObArray).
#ifndef KELD_CLASSLIB_TYPEDPTRARRAY_H
#define KELD_CLASSLIB_TYPEDPTRARRAY_H

#include <OstrelKeld/classlib/ObArray.h>

// Adds types to an untyped pointer array by casts alone, with no storage of its own. GetAt
// converts a stored pointer down to TYPE unchecked, so each element must really be one. ElementAt
// views the slot itself as a TYPE, which relies on both pointer types holding the same address for
// an object. Indexing a const array returns a copy, otherwise the writable slot.
template <class BASE_CLASS, class TYPE>
/// BASE_CLASS's members, taking and giving TYPE pointers; the rules are the
/// base's (CArray), and the array owns nothing it points to unless a derived
/// class says so.
class CTypedPtrArray : public BASE_CLASS {
public:
  /// CArray::GetAt, typed.
  TYPE GetAt(INT_PTR index) const { return static_cast<TYPE>(BASE_CLASS::GetAt(index)); }
  /// CArray::ElementAt, typed.
  TYPE& ElementAt(INT_PTR index) {
    return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(index));
  }
  /// CArray::SetAt, typed.
  void SetAt(INT_PTR index, TYPE element) { BASE_CLASS::SetAt(index, element); }
  /// CArray::SetAtGrow, typed.
  void SetAtGrow(INT_PTR index, TYPE element) { BASE_CLASS::SetAtGrow(index, element); }
  /// CArray::Add, typed.
  INT_PTR Add(TYPE element) { return BASE_CLASS::Add(element); }
  /// CArray::Append, typed.
  INT_PTR Append(const CTypedPtrArray& source) { return BASE_CLASS::Append(source); }
  /// CArray::Copy, typed.
  void Copy(const CTypedPtrArray& source) { BASE_CLASS::Copy(source); }
  /// CArray::InsertAt, typed.
  void InsertAt(INT_PTR index, TYPE element, INT_PTR count = 1) {
    BASE_CLASS::InsertAt(index, element, count);
  }

  /// The same as GetAt.
  TYPE operator[](INT_PTR index) const { return GetAt(index); }
  /// The same as ElementAt.
  TYPE& operator[](INT_PTR index) { return ElementAt(index); }
};

#endif
