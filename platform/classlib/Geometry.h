/// @file
/// POINT, SIZE and RECT with the class library's value classes over them: plain
/// values any thread may use; no KeldInit needed.
#ifndef KELD_CLASSLIB_GEOMETRY_H
#define KELD_CLASSLIB_GEOMETRY_H

#include <OstrelKeld/classlib/WinTypes.h>

#ifndef _WIN32
/// A point, as the SDK declares it.
struct POINT {
  LONG x;  ///< Horizontal, growing to the right.
  LONG y;  ///< Vertical, growing downwards.
};
/// An extent, as the SDK declares it.
struct SIZE {
  LONG cx;  ///< Width.
  LONG cy;  ///< Height.
};
/// A rectangle, as the SDK declares it; right and bottom lie outside it.
struct RECT {
  LONG left;    ///< Left edge.
  LONG top;     ///< Top edge.
  LONG right;   ///< Right edge, outside.
  LONG bottom;  ///< Bottom edge, outside.
};
/// Pointer to a RECT.
typedef RECT* LPRECT;
/// Pointer to a constant RECT.
typedef const RECT* LPCRECT;
#endif

/// A POINT with its operations.
class CPoint : public POINT {
public:
  /// (0, 0).
  CPoint() : POINT{0, 0} {}
  /// (initX, initY).
  CPoint(int initX, int initY) : POINT{initX, initY} {}
  /// A copy of p.
  CPoint(POINT p) : POINT(p) {}
  /// Moves by (dx, dy).
  void Offset(int dx, int dy) { x += dx; y += dy; }
  /// Equal coordinates.
  bool operator==(POINT p) const { return x == p.x && y == p.y; }
  /// Any coordinate differs.
  bool operator!=(POINT p) const { return !(*this == p); }
  /// This point moved by p.
  CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
  /// This point moved by -p.
  CPoint operator-(POINT p) const { return CPoint(x - p.x, y - p.y); }
};

/// A SIZE with its operations.
class CSize : public SIZE {
public:
  /// 0 by 0.
  CSize() : SIZE{0, 0} {}
  /// initCX by initCY.
  CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
  /// A copy of s.
  CSize(SIZE s) : SIZE(s) {}
  /// Equal extents.
  bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
  /// Any extent differs.
  bool operator!=(SIZE s) const { return !(*this == s); }
};

/// A RECT with its operations; right and bottom lie outside, as in Windows.
class CRect : public RECT {
public:
  /// All edges 0.
  CRect() : RECT{0, 0, 0, 0} {}
  /// The edges left, top, right, bottom.
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  /// A copy of r.
  CRect(const RECT& r) : RECT(r) {}
  /// size at topLeft.
  CRect(POINT topLeft, SIZE size)
      : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  /// right - left.
  int Width() const { return right - left; }
  /// bottom - top.
  int Height() const { return bottom - top; }
  /// Width by Height.
  CSize Size() const { return CSize(Width(), Height()); }
  /// (left, top).
  CPoint TopLeft() const { return CPoint(left, top); }
  /// (right, bottom).
  CPoint BottomRight() const { return CPoint(right, bottom); }
  /// The middle, rounded toward zero.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  /// No area: width or height not above 0.
  bool IsRectEmpty() const { return left >= right || top >= bottom; }
  /// All edges 0.
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  /// Whether p lies inside; the right and bottom edges lie outside, as in Windows.
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  /// Sets the four edges.
  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  /// All edges 0.
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  /// Moves by (dx, dy).
  void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  /// Moves by p.
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  /// Moves the left edge to x, keeping the width.
  void MoveToX(int x) { right = x + Width(); left = x; }
  /// Moves the top edge to y, keeping the height.
  void MoveToY(int y) { bottom = y + Height(); top = y; }
  /// Moves the top left corner to (x, y), keeping the size.
  void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
  /// Moves each side dx or dy outwards.
  void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  /// Moves each side dx or dy inwards.
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  /// Swaps edges so that left <= right and top <= bottom.
  void NormalizeRect() {
    if (left > right) { LONG t = left; left = right; right = t; }
    if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
  }

  /// Equal edges.
  bool operator==(const RECT& r) const {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }
  /// Any edge differs.
  bool operator!=(const RECT& r) const { return !(*this == r); }
  /// This rectangle, for the API calls that take one.
  operator LPRECT() { return this; }
  /// This rectangle, read-only.
  operator LPCRECT() const { return this; }
};

#endif
