/// @file
/// CBMPDialogHelper: the layout arithmetic of the library's bitmap dialogs, for
/// hosts' own dialogs too.
#ifndef OSTRELKELD_BMPDIALOGHELPER_H
#define OSTRELKELD_BMPDIALOGHELPER_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/Geometry.h>
#include <OstrelKeld/classlib/String.h>

class CDC;
class CStatic;
class CTextStatic;

/// Layout of controls over a bitmap dialog. Design coordinates are pixels of a
/// m_dBMPWidth by m_dBMPHeight bitmap scaled to a dialog's client area; spacing
/// units are the screen's pixels per logical inch divided by a factor. A null
/// control is ignored. No KeldInit needed; call it from the thread that owns the
/// dialog's windows (today the thread that called KeldInit), as the design size
/// is process-wide.
class AFX_EXT_CLASS CBMPDialogHelper {
public:
  /// The helper has no state of its own: all members are static.
  CBMPDialogHelper();
  /// Copies nothing.
  CBMPDialogHelper(const CBMPDialogHelper& other);
  /// Copies nothing.
  CBMPDialogHelper& operator=(const CBMPDialogHelper& other);
  /// Nothing to release.
  virtual ~CBMPDialogHelper();

  /// Width of the design bitmap, 500.
  static double m_dBMPWidth;
  /// Height of the design bitmap, 286.
  static double m_dBMPHeight;

  /// Pixels per logical inch of dc (null: the screen) over factor, each at least 1.
  static void GetXYSpacing(CDC* dc, int& x, int& y, double factor);
  /// Places the control at (left, top) and moves top below it by gap.
  static void MoveLeftEdgeControl(CStatic* control, int left, int& top, int gap);
  /// Places the control margin pixels inside bounds.right at top, and moves top below
  /// it by gap; left receives its left edge.
  static void MoveRightEdgeControl(CStatic* control, int& left, int& top, int gap, int margin, CRect bounds);
  /// button becomes the rectangle in client of a 121 by 20 design-unit button at
  /// design position (x, y).
  static void SetButtonRect(CRect& button, CRect& client, double x, double y);
  /// Text, colour (a COLORREF) and font (face, points, weight; fit: the
  /// control resized to fit its text) of a text control in one call.
  static void SetTextAndFont(CTextStatic* control, CString text, CString face, int points, int weight,
                             UINT color, bool fit);
};

#endif
