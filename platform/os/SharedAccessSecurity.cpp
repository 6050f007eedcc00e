/*
 * Fills one descriptor in steps that each record their own error, then points the attributes at
 * it.
 */
#include "platform/os/SharedAccessSecurity.h"

#include "platform/os/LastError.h"

SharedAccessSecurity::SharedAccessSecurity() : m_descriptor(NewDescriptor()) {
  PSECURITY_DESCRIPTOR descriptor = DescriptorOf(*m_descriptor);
  m_steps.init = InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION) ? 0 : GetLastError();
  PACL acl = BuildSharedAcl(*m_descriptor);
  // A missing list skips the call, since a null DACL marked present would give everyone full
  // access.
  m_steps.dacl = acl && SetSecurityDescriptorDacl(descriptor, TRUE, acl, FALSE) ? 0 : GetLastError();
  m_steps.group = SetSecurityDescriptorGroup(descriptor, nullptr, FALSE) ? 0 : GetLastError();
  m_steps.sacl = SetSecurityDescriptorSacl(descriptor, FALSE, nullptr, FALSE) ? 0 : GetLastError();
  m_attributes.nLength = sizeof m_attributes;
  m_attributes.lpSecurityDescriptor = descriptor;
  m_attributes.bInheritHandle = TRUE;
}
