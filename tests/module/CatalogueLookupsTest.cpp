/*
 * Checks two lookups over the program array: the ID of the last row other than the test row, and
 * the number of a program by its exactly spelled name.
 */
#include "module/CatalogueLookups.h"

#include <gtest/gtest.h>

TEST(CatalogueLookups, HighestIdIsTheLastRowNotTheLargest) {
  CProgramArray programs;
  for (INT_PTR i = 0; i < programs.GetSize(); ++i) delete programs[i];
  programs.RemoveAll();
  programs.Add(new CProgram(30, "Early", "E", "e", 1990, 1220));
  programs.Add(new CProgram(7, "Late", "L", "l", 1990, 1220));
  programs.Add(new CProgram(999, "Test", "T", "t", 1990, 1222));
  // The test row is passed over, and 7 stands after 30.
  EXPECT_EQ(HighestApplicationID(programs), 7);

  delete programs[0];
  delete programs[1];
  programs.RemoveAt(0, 2);
  EXPECT_EQ(HighestApplicationID(programs), kNoHighestID);  // only the test row
}

TEST(CatalogueLookups, AppNumComparesWithCase) {
  CProgramArray programs;
  EXPECT_EQ(AppNumOf(programs, "Brakvell"), 17u);
  EXPECT_EQ(AppNumOf(programs, "BRAKVELL"), kNoAppNum);
  EXPECT_EQ(AppNumOf(programs, ""), kNoAppNum);
}
