// CObject, the root of the class library's object classes, and CObArray, its array
// of object pointers. The array does not own what it points to.
#ifndef KELD_CLASSLIB_OBJECT_H
#define KELD_CLASSLIB_OBJECT_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/WinTypes.h>

class AFX_EXT_CLASS CObject {
public:
  virtual ~CObject() = default;

protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#endif
