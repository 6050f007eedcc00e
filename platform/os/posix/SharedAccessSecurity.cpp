/*
 * Keeps an ACL and its security descriptor in one heap block, so both share a lifetime.
 */
#include "platform/os/SharedAccessSecurity.h"

struct SharedAccessSecurity::Descriptor {
  ACL acl;
  SECURITY_DESCRIPTOR descriptor;
};

// Defined here because delete needs the complete type.
void SharedAccessSecurity::DescriptorDelete::operator()(Descriptor* descriptor) const { delete descriptor; }

SharedAccessSecurity::Descriptor* SharedAccessSecurity::NewDescriptor() { return new Descriptor; }

PSECURITY_DESCRIPTOR SharedAccessSecurity::DescriptorOf(Descriptor& descriptor) { return &descriptor.descriptor; }

PACL SharedAccessSecurity::BuildSharedAcl(Descriptor& descriptor) {
  // The returned pointer points into descriptor and dies with it.
  return InitializeSharedAccessAcl(&descriptor.acl) ? &descriptor.acl : nullptr;
}
