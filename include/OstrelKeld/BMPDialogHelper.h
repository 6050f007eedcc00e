// CBMPDialogHelper: the layout arithmetic of the library's bitmap dialogs, for
// hosts' own dialogs too. Design coordinates are pixels of a m_dBMPWidth by
// m_dBMPHeight bitmap scaled to a dialog's client area; spacing units are the
// screen's pixels per logical inch divided by a factor.
#ifndef OSTRELKELD_BMPDIALOGHELPER_H
#define OSTRELKELD_BMPDIALOGHELPER_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/Geometry.h>
#include <OstrelKeld/classlib/String.h>

class CDC;
class CStatic;
class CTextStatic;

class AFX_EXT_CLASS CBMPDialogHelper {
public:
  CBMPDialogHelper();
  CBMPDialogHelper(const CBMPDialogHelper& other);
  CBMPDialogHelper& operator=(const CBMPDialogHelper& other);
  virtual ~CBMPDialogHelper();

  static double m_dBMPWidth;
  static double m_dBMPHeight;

  // Pixels per logical inch over factor, each at least 1.
  static void GetXYSpacing(CDC* dc, int& x, int& y, double factor);
  // Places the control at (left, top) and moves top below it by gap.
  static void MoveLeftEdgeControl(CStatic* control, int left, int& top, int gap);
  // Places the control margin pixels inside bounds.right at top, and moves top below
  // it by gap; left receives its left edge.
  static void MoveRightEdgeControl(CStatic* control, int& left, int& top, int gap, int margin, CRect bounds);
  // The client rectangle of a 121 by 20 button drawn at design position (x, y).
  static void SetButtonRect(CRect& button, CRect& client, double x, double y);
  // Text, colour and font of a text control in one call.
  static void SetTextAndFont(CTextStatic* control, CString text, CString face, int points, int weight,
                             UINT color, bool fit);
};

#endif
