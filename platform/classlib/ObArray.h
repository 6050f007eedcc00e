/// @file
/// CObArray: an array of CObject pointers.
#ifndef KELD_CLASSLIB_OBARRAY_H
#define KELD_CLASSLIB_OBARRAY_H

#include <OstrelKeld/classlib/Array.h>

/// An array of CObject pointers; it does not own what they point to.
class CObArray : public CArray<CObject*, CObject*> {};

#endif
