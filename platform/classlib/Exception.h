// CException, the root of the class library's exceptions. They are thrown as
// pointers (throw new ...); whoever catches one releases it with Delete.
#ifndef KELD_CLASSLIB_EXCEPTION_H
#define KELD_CLASSLIB_EXCEPTION_H

#include <OstrelKeld/classlib/Object.h>

class CException : public CObject {
public:
  explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
  ~CException() override = default;

  // Frees a heap-made exception; one made with autoDelete FALSE stays.
  void Delete() {
    if (m_bAutoDelete) delete this;
  }

  // The message of the failure into buffer (at most maxLength - 1 characters and a
  // NUL); FALSE when there is none.
  virtual BOOL GetErrorMessage(char* buffer, UINT maxLength, UINT* helpContext = nullptr) const;

  BOOL m_bAutoDelete;
};

#endif
