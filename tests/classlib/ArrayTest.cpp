/*
 * Checks the string array and the array of typed pointers: growing, inserting, removing, copying
 * and indexes outside the range. The string tests compare the whole array through one joined text,
 * in which each element ends in a comma, so a wrong count shows as well as a wrong value.
 */
#include <OstrelKeld/classlib/StringArray.h>
#include <OstrelKeld/classlib/TypedPtrArray.h>

#include <gtest/gtest.h>

namespace {

struct Item : CObject {
  explicit Item(int v) : value(v) {}
  int value;
};

std::string Joined(const CStringArray& a) {
  std::string out;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) out += std::string(a[i]) + ",";
  return out;
}

}  // namespace

TEST(CStringArray, GrowsInsertsAndRemoves) {
  CStringArray a;
  EXPECT_EQ(a.Add("b"), 0);
  a.InsertAt(0, "a");
  a.SetAtGrow(3, "d");  // fills the gap with empty strings
  EXPECT_EQ(Joined(a), "a,b,,d,");
  a.RemoveAt(1, 2);
  EXPECT_EQ(Joined(a), "a,d,");
  // The array is its own source here: its two elements are added once, giving four.
  a.Append(a);
  EXPECT_EQ(Joined(a), "a,d,a,d,");
  // The count is cut to what is there: from index 3 of four elements one goes, leaving three.
  a.RemoveAt(3, 99);
  EXPECT_EQ(a.GetCount(), 3);
  a.ElementAt(0) = "z";
  EXPECT_EQ(a.GetAt(0), "z");
}

TEST(CStringArray, OutOfRangeIsHarmless) {
  CStringArray a;
  a.Add("only");
  EXPECT_EQ(a.GetAt(5), "");
  EXPECT_EQ(a.GetAt(-1), "");
  a.SetAt(5, "ignored");
  a.RemoveAt(7);
  // The write must land outside the array, which keeps its single element.
  a.ElementAt(9) = "scratch";
  EXPECT_EQ(Joined(a), "only,");
}

TEST(CTypedPtrArray, GivesTypedAccessOverObjectPointers) {
  Item one(1), two(2), three(3);
  CTypedPtrArray<CObArray, Item*> a;
  a.Add(&one);
  a.Add(&three);
  a.InsertAt(1, &two);
  ASSERT_EQ(a.GetSize(), 3);
  EXPECT_EQ(a[1]->value, 2);
  a.ElementAt(0) = &three;
  EXPECT_EQ(a.GetAt(0)->value, 3);
  EXPECT_EQ(a.GetAt(3), nullptr);
  CTypedPtrArray<CObArray, Item*> b;
  b.Copy(a);
  b.SetAt(2, &one);
  EXPECT_EQ(a[2]->value, 3);
  EXPECT_EQ(b[2]->value, 1);
  a.RemoveAll();
  EXPECT_TRUE(a.IsEmpty());
}
