/// @file
/// CObject, the root of the class library's object classes.
#ifndef KELD_CLASSLIB_OBJECT_H
#define KELD_CLASSLIB_OBJECT_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/WinTypes.h>

/// The root of the class library's object classes: deleting through a CObject
/// pointer destroys the whole object.
class AFX_EXT_CLASS CObject {
public:
  /// Virtual, so that arrays of CObject pointers delete whole objects.
  virtual ~CObject() = default;

protected:
  /// Only derived classes are made.
  CObject() = default;
  /// Copied by derived classes that are copyable.
  CObject(const CObject&) = default;
  /// Assigned by derived classes that are copyable.
  CObject& operator=(const CObject&) = default;
};

#endif
