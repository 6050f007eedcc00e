// The security attributes the family's shared folders and files are created with:
// every user of the machine may list, read, create, change and delete; the system
// and the administrators may also change permissions and ownership. On Windows the
// access list is inherited by what is made inside a folder; elsewhere it stands for
// the shared modes of FileApi.h. No group and no audit list.
#ifndef KELD_OS_SHAREDACCESSSECURITY_H
#define KELD_OS_SHAREDACCESSSECURITY_H

#include "platform/os/FileApi.h"

#include <memory>

class SharedAccessSecurity {
public:
  // The system error code of each building step, 0 where it succeeded.
  struct Steps {
    DWORD init = 0;
    DWORD dacl = 0;
    DWORD group = 0;
    DWORD sacl = 0;
  };

  // Built at once; a failed step is recorded and the rest still taken.
  SharedAccessSecurity();
  SharedAccessSecurity(const SharedAccessSecurity&) = delete;
  SharedAccessSecurity& operator=(const SharedAccessSecurity&) = delete;

  const Steps& BuildSteps() const { return m_steps; }
  // For CreateDirectoryA and CreateFileA; valid while this object lives.
  LPSECURITY_ATTRIBUTES Attributes() { return &m_attributes; }

private:
  // The descriptor and the access list it points at, as the backend keeps them.
  struct Descriptor;
  struct DescriptorDelete {
    void operator()(Descriptor* descriptor) const;
  };
  static Descriptor* NewDescriptor();
  static PSECURITY_DESCRIPTOR DescriptorOf(Descriptor& descriptor);
  // The shared access list, built inside descriptor; null with the last error set.
  static PACL BuildSharedAcl(Descriptor& descriptor);

  std::unique_ptr<Descriptor, DescriptorDelete> m_descriptor;
  Steps m_steps;
  SECURITY_ATTRIBUTES m_attributes{};
};

#endif
