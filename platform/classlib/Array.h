/// @file
/// CArray<TYPE, ARG_TYPE>: the class library's growable array, the one place the
/// array rules live; CObArray and CStringArray are made of it.
#ifndef KELD_CLASSLIB_ARRAY_H
#define KELD_CLASSLIB_ARRAY_H

#include <OstrelKeld/classlib/Object.h>

#include <cstddef>
#include <vector>

// Elements are stored by value in a vector. An array of pointers does not own what they point to,
// and a reference from ElementAt may dangle once the array grows or shrinks.
template <class TYPE, class ARG_TYPE = const TYPE&>
/// A growable array of TYPE values, indexed from 0. An index out of range never
/// fails: reads give an empty element, writes are ignored. Any thread may use an
/// array it does not share; no KeldInit needed.
class CArray : public CObject {
public:
  /// The number of elements.
  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
  /// The same as GetSize.
  INT_PTR GetCount() const { return GetSize(); }
  /// The last index, GetSize() - 1 (-1 when empty).
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  /// True when there are no elements.
  bool IsEmpty() const { return m_items.empty(); }
  /// Grows with empty elements or cuts to newSize (below 0: 0).
  void SetSize(INT_PTR newSize) { m_items.resize(newSize > 0 ? static_cast<std::size_t>(newSize) : 0); }

  /// A copy of the element at index; an empty element out of range (instead of
  /// the class library's assertion and memory corruption).
  TYPE GetAt(INT_PTR index) const { return InRange(index) ? m_items[Pos(index)] : TYPE(); }
  /// The element at index, valid until the array changes; out of range a spare
  /// element whose writes are lost.
  TYPE& ElementAt(INT_PTR index) {
    if (InRange(index)) return m_items[Pos(index)];
    m_outOfRange = TYPE();
    return m_outOfRange;
  }
  /// Replaces the element at index; ignored out of range.
  void SetAt(INT_PTR index, ARG_TYPE element) {
    if (InRange(index)) m_items[Pos(index)] = element;
  }
  /// Sets the element at index, growing the array to reach it; ignored below 0.
  void SetAtGrow(INT_PTR index, ARG_TYPE element) {
    if (index < 0) return;
    if (index >= GetSize()) SetSize(index + 1);
    m_items[Pos(index)] = element;
  }
  /// Appends element; returns its index.
  INT_PTR Add(ARG_TYPE element) {
    m_items.push_back(TYPE(element));
    return GetSize() - 1;
  }
  /// Appends a copy of source (which may be this array); returns the index of
  /// its first element.
  INT_PTR Append(const CArray& source) {
    INT_PTR first = GetSize();
    std::vector<TYPE> copy = source.m_items;  // source may be this array
    m_items.insert(m_items.end(), copy.begin(), copy.end());
    return first;
  }
  /// Becomes a copy of source.
  void Copy(const CArray& source) {
    if (&source != this) m_items = source.m_items;
  }
  /// Inserts count copies of element before index (past the end: grows to it);
  /// ignored for a negative index or count below 1.
  void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1) {
    if (index < 0 || count <= 0) return;
    // Inserting past the end pads first: size 2, index 4 and count 1 give size 5.
    if (index > GetSize()) SetSize(index);
    m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), TYPE(element));
  }
  /// Removes up to count elements from index; ignored out of range.
  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    if (!InRange(index) || count <= 0) return;
    // Comparing count with what remains avoids overflow in index + count. With size 5, index 3 and
    // count 10, end is 5 and two elements go.
    INT_PTR end = count > GetSize() - index ? GetSize() : index + count;
    m_items.erase(m_items.begin() + index, m_items.begin() + end);
  }
  /// Removes every element.
  void RemoveAll() { m_items.clear(); }

  /// The same as GetAt.
  TYPE operator[](INT_PTR index) const { return GetAt(index); }
  /// The same as ElementAt.
  TYPE& operator[](INT_PTR index) { return ElementAt(index); }

private:
  bool InRange(INT_PTR index) const { return index >= 0 && index < GetSize(); }
  static std::size_t Pos(INT_PTR index) { return static_cast<std::size_t>(index); }

  std::vector<TYPE> m_items;
  TYPE m_outOfRange{};
};

#endif
