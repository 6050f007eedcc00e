// CArray<TYPE, ARG_TYPE>: the class library's growable array, the one place the
// array rules live; CObArray and CStringArray are made of it.
#ifndef KELD_CLASSLIB_ARRAY_H
#define KELD_CLASSLIB_ARRAY_H

#include <OstrelKeld/classlib/Object.h>

#include <cstddef>
#include <vector>

// Elements are stored by value in a vector. An array of pointers does not own what they point to,
// and a reference from ElementAt may dangle once the array grows or shrinks.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_items.empty(); }
  // A negative size empties the array; added elements are value-initialised, so pointers start as
  // null.
  void SetSize(INT_PTR newSize) { m_items.resize(newSize > 0 ? static_cast<std::size_t>(newSize) : 0); }

  // Out-of-range reads give an empty element and writes are ignored, instead of
  // the class library's assertion and memory corruption.
  TYPE GetAt(INT_PTR index) const { return InRange(index) ? m_items[Pos(index)] : TYPE(); }
  // With three elements, writing to index 3 lands in the spare element and is lost. The spare is
  // reset on each such call, and all out-of-range references share it.
  TYPE& ElementAt(INT_PTR index) {
    if (InRange(index)) return m_items[Pos(index)];
    m_outOfRange = TYPE();
    return m_outOfRange;
  }
  void SetAt(INT_PTR index, ARG_TYPE element) {
    if (InRange(index)) m_items[Pos(index)] = element;
  }
  // Setting index 5 in an array of two makes the size 6 and leaves elements 2 to 4 empty.
  void SetAtGrow(INT_PTR index, ARG_TYPE element) {
    if (index < 0) return;
    if (index >= GetSize()) SetSize(index + 1);
    m_items[Pos(index)] = element;
  }
  INT_PTR Add(ARG_TYPE element) {
    m_items.push_back(TYPE(element));
    return GetSize() - 1;
  }
  INT_PTR Append(const CArray& source) {
    INT_PTR first = GetSize();
    std::vector<TYPE> copy = source.m_items;  // source may be this array
    m_items.insert(m_items.end(), copy.begin(), copy.end());
    return first;
  }
  void Copy(const CArray& source) {
    if (&source != this) m_items = source.m_items;
  }
  void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
    if (index < 0 || count <= 0) return;
    // Inserting past the end pads first: size 2, index 4 and count 1 give size 5.
    if (index > GetSize()) SetSize(index);
    m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), TYPE(element));
  }
  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    if (!InRange(index) || count <= 0) return;
    // Comparing count with what remains avoids overflow in index + count. With size 5, index 3 and
    // count 10, end is 5 and two elements go.
    INT_PTR end = count > GetSize() - index ? GetSize() : index + count;
    m_items.erase(m_items.begin() + index, m_items.begin() + end);
  }
  void RemoveAll() { m_items.clear(); }

  TYPE operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return ElementAt(index); }

private:
  bool InRange(INT_PTR index) const { return index >= 0 && index < GetSize(); }
  static std::size_t Pos(INT_PTR index) { return static_cast<std::size_t>(index); }

  std::vector<TYPE> m_items;
  TYPE m_outOfRange{};
};

#endif
