/*
 * Builds an access list that gives the system and administrators full control and ordinary users
 * modify rights. The list is built inside a Descriptor, which holds both the security descriptor
 * and the ACL's storage, so the returned pointer is good only while that object lives and its
 * vector is left alone.
 */
#include "platform/os/SharedAccessSecurity.h"

#include <vector>

namespace {

// Read, write, execute and delete, without WRITE_DAC and WRITE_OWNER.
constexpr DWORD kModifyAccess = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;
constexpr BYTE kInherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

struct Grant {
  WELL_KNOWN_SID_TYPE who;
  DWORD access;
};
constexpr Grant kGrants[] = {
    {WinLocalSystemSid, FILE_ALL_ACCESS},
    {WinBuiltinAdministratorsSid, FILE_ALL_ACCESS},
    {WinBuiltinUsersSid, kModifyAccess},
};

}  // namespace

struct SharedAccessSecurity::Descriptor {
  SECURITY_DESCRIPTOR descriptor{};
  std::vector<DWORD> acl;  // DWORD-aligned, as an ACL must be
};

void SharedAccessSecurity::DescriptorDelete::operator()(Descriptor* descriptor) const { delete descriptor; }

SharedAccessSecurity::Descriptor* SharedAccessSecurity::NewDescriptor() { return new Descriptor; }

PSECURITY_DESCRIPTOR SharedAccessSecurity::DescriptorOf(Descriptor& descriptor) { return &descriptor.descriptor; }

// Null means a Windows call failed; the descriptor may then hold a partly built list.
PACL SharedAccessSecurity::BuildSharedAcl(Descriptor& descriptor) {
  DWORD size = sizeof(ACL);
  std::vector<std::vector<BYTE>> sids;
  for (const Grant& grant : kGrants) {
    DWORD sidSize = SECURITY_MAX_SID_SIZE;
    std::vector<BYTE> sid(sidSize);
    if (!CreateWellKnownSid(grant.who, nullptr, sid.data(), &sidSize)) return nullptr;
    sid.resize(sidSize);
    // The ACE's SidStart DWORD is already part of the SID, hence the subtraction. With SIDs of 12,
    // 16 and 16 bytes the total is 8 + 20 + 24 + 24 = 76 bytes, or 19 DWORDs.
    size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + sidSize;
    sids.push_back(std::move(sid));
  }
  descriptor.acl.assign((size + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
  PACL acl = reinterpret_cast<PACL>(descriptor.acl.data());
  if (!InitializeAcl(acl, static_cast<DWORD>(descriptor.acl.size() * sizeof(DWORD)), ACL_REVISION)) return nullptr;
  // The SIDs were gathered in kGrants order, so one index pairs each with its access mask.
  for (std::size_t i = 0; i < sids.size(); ++i)
    if (!AddAccessAllowedAceEx(acl, ACL_REVISION, kInherited, kGrants[i].access, sids[i].data())) return nullptr;
  return acl;
}
