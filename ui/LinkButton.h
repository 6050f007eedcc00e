// CLinkButton: a label styled as a link for a command. It colours and underlines
// itself while hovered; its click reaches the parent as the control's command,
// and the parent tells it when the pointer has left (MouseLeft).
#ifndef KELD_UI_LINKBUTTON_H
#define KELD_UI_LINKBUTTON_H

#include "ui/LinkControl.h"

class CLinkButton : public CLinkControl {
public:
  void SetLinkColors(COLORREF link, COLORREF hover = static_cast<COLORREF>(-1),
                     COLORREF back = static_cast<COLORREF>(-1));
  void SetLinkFont(CString face, int points, int weight);
  // Called by the parent from its own mouse moves: the pointer is off the button.
  void MouseLeft(CWnd* parent);

protected:
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
};

#endif
