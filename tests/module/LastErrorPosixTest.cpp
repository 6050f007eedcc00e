// The reason of a failed settings write where POSIX shows: the writers' lock,
// which is the settings folder itself, held by someone else.
#include "LastErrorFixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TEST_F(LastErrorTest, AHeldLockGivesUpWithSharingViolation) {
  const int folder = open(tree.Path("appdata/WinVornSys").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  SetLastError(0);
  EXPECT_FALSE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "2"));
  EXPECT_EQ(GetLastError(), 32u);
  close(folder);
  EXPECT_EQ(module.GetRegistryTHISAPPExternal("Brakvell", "W0"), "1");
}
