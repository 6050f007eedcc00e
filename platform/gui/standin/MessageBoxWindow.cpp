// AfxMessageBox: with a display, a small modal box with the text, its icon and
// its buttons; without one, the terminal stand-in of the class library.
#include "platform/gui/Dialog.h"
#include "platform/gui/Static.h"
#include "platform/gui/standin/WndInternal.h"

#include "platform/gui/MessageBox.h"
#include "platform/gui/standin/MessageBoxTerminal.h"
#include <OstrelKeld/classlib/WinApp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int kMargin = 12;
const int kIcon = 32;
const int kCaption = 22;
const int kButtonWidth = 75;
const int kButtonHeight = 23;

// The constructor only prepares an in-memory template; OnInitDialog measures the text, then sizes
// the box and creates the controls to fit, and OnPaint adds the caption strip and the icon, which
// are not controls.
class CMessageBoxWindow : public CDialog {
public:
  CMessageBoxWindow(const char* text, UINT type, CWnd* owner) : m_strText(text ? text : ""), m_nType(type) {
    // Static, so the pointer given to InitModalIndirect stays valid after the constructor returns.
    // The 200 by 80 size is provisional: OnInitDialog replaces it.
    static const DLGTEMPLATE_K kTemplate = {WS_POPUP | WS_BORDER | DS_SETFONT, WS_EX_TOPMOST, 0, 0, 200, 80,
                                            "", 8, FW_NORMAL, "MS Shell Dlg", nullptr, 0};
    InitModalIndirect(&kTemplate, owner);
    if (CWinApp* app = AfxGetApp()) m_strCaption = app->m_pszAppName;
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The type packs two choices: bits 4 to 7 select the icon, the low four bits the set of
    // buttons.
    UINT icon = m_nType & 0xF0u;
    m_bIcon = icon == MB_ICONEXCLAMATION || icon == MB_ICONERROR || icon == MB_ICONINFORMATION ||
              icon == MB_ICONQUESTION;
    CFont* font = GetFont();
    CClientDC dc(this);
    // Measured in the font the text control is given below; with another font the computed size
    // would not fit the drawn text.
    if (font) dc.SelectObject(font);
    // 420 is the width at which lines wrap. DT_CALCRECT draws nothing and writes the size needed
    // back into the rectangle.
    CRect textRect(0, 0, 420, 0);
    dc.DrawText(m_strText, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    std::vector<std::pair<UINT, const char*>> buttons;
    switch (m_nType & 0x0Fu) {
      case MB_OKCANCEL: buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}; break;
      case MB_YESNO: buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}}; break;
      default: buttons = {{IDOK, "OK"}}; break;
    }
    int textLeft = kMargin + (m_bIcon ? kIcon + kMargin : 0);
    int bodyHeight = std::max(textRect.Height(), m_bIcon ? kIcon : 0);
    // Buttons stand 8 apart with no gap after the last: two take 2 * 83 - 8 = 158.
    int buttonsWidth = static_cast<int>(buttons.size()) * (kButtonWidth + 8) - 8;
    // The wider of text and button row decides, but never less than 220. Text 100 wide beside an
    // icon needs 56 + 100 + 12 = 168, two buttons need 158 + 24 = 182, so the box becomes 220
    // wide.
    int width = std::max(textLeft + textRect.Width() + kMargin, buttonsWidth + 2 * kMargin);
    width = std::max(width, 220);
    int bodyTop = kCaption + kMargin;
    int height = bodyTop + bodyHeight + kMargin + kButtonHeight + kMargin;
    // Width and height so far describe the inside; the 2 adds the one-unit border on each side.
    // Centring has to follow, as it depends on the final size.
    SetWindowPos(nullptr, 0, 0, width + 2, height + 2, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    // Text lower than the icon is centred beside it: 13 high against 32 starts (32 - 13) / 2 = 9
    // below the top of the body. The extra unit of width gives slack, because the static control
    // wraps the text again when it paints.
    m_rcText = CRect(textLeft, bodyTop + (bodyHeight - textRect.Height()) / 2, textLeft + textRect.Width() + 1,
                     bodyTop + (bodyHeight - textRect.Height()) / 2 + textRect.Height());
    m_text.Create(m_strText, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, m_rcText, this);
    if (font) m_text.SetFont(font, FALSE);
    int x = (width - buttonsWidth) / 2;
    m_buttons.resize(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      CRect r(x, height - kMargin - kButtonHeight, x + kButtonWidth, height - kMargin);
      m_buttons[i] = std::make_unique<CButton>();
      m_buttons[i]->Create(buttons[i].second[0] == '&' ? buttons[i].second + 1 : buttons[i].second, style, r, this,
                           buttons[i].first);
      if (font) m_buttons[i]->SetFont(font, FALSE);
      x += kButtonWidth + 8;
    }
    MessageBeep(m_nType & 0xF0u);
    return TRUE;
  }

protected:
  // Yes and No end the box here with their own id as the result; ids not handled here go on to
  // CDialog.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    UINT id = LOWORD(wParam);
    if (id == IDYES || id == IDNO) {
      EndDialog(static_cast<int>(id));
      return TRUE;
    }
    // Escape on a box with only OK answers OK, as Windows does.
    if (id == IDCANCEL && (m_nType & 0x0Fu) == MB_OK) {
      EndDialog(IDOK);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }

  void OnPaint() override {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(0, 0, client.Width(), kCaption, RGB(45, 60, 80));
    if (CFont* font = GetFont()) dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CRect caption(8, 0, client.Width() - 8, kCaption);
    dc.DrawText(m_strCaption, &caption, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    if (m_bIcon) DrawIcon(dc, kMargin, kCaption + kMargin);
  }

private:
  // The shape is built from filled rows one unit high, and the glyph is then drawn over it.
  void DrawIcon(CDC& dc, int x, int y) {
    // Drawn with the device context's own means: a warning triangle, a stop
    // circle, or a round information or question mark.
    UINT icon = m_nType & 0xF0u;
    COLORREF fill = icon == MB_ICONEXCLAMATION ? RGB(255, 200, 0) : icon == MB_ICONERROR ? RGB(220, 40, 40) : RGB(40, 110, 200);
    COLORREF mark = icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255);
    for (int row = 0; row < kIcon; ++row) {
      int half;
      if (icon == MB_ICONEXCLAMATION) {
        // Half the width of the triangle grows by one every two rows, from 0 at the top to 15 in
        // row 31; the first two rows are empty.
        half = (row * kIcon / 2) / kIcon;
      } else {
        // Distance of the middle of the row from the centre of the circle. Row 0 gives -15.5 and a
        // half width of 3, row 16 gives 0.5 and 15.
        double dy = row + 0.5 - kIcon / 2.0;
        half = static_cast<int>(std::sqrt(std::max(0.0, kIcon * kIcon / 4.0 - dy * dy)));
      }
      if (half > 0) dc.FillSolidRect(x + kIcon / 2 - half, y + row, 2 * half, 1, fill);
    }
    LOGFONTA lf{};
    lf.lfHeight = -20;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Sans");
    CFont big;
    big.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&big);
    dc.SetTextColor(mark);
    const char* glyph = icon == MB_ICONEXCLAMATION ? "!" : icon == MB_ICONERROR ? "X" : icon == MB_ICONQUESTION ? "?" : "i";
    // The exclamation mark sits lower, where the triangle is wide enough to hold it.
    CRect r(x, y + (icon == MB_ICONEXCLAMATION ? 6 : 0), x + kIcon, y + kIcon);
    dc.DrawText(glyph, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The old font goes back before big is destroyed at the end of this scope, so the device
    // context is not left with a deleted font.
    dc.SelectObject(old);
  }

  CString m_strText;
  CString m_strCaption;
  UINT m_nType;
  // Set in OnInitDialog, so the painting agrees with the space the layout reserved.
  bool m_bIcon = false;
  CRect m_rcText;
  CStatic m_text;
  std::vector<std::unique_ptr<CButton>> m_buttons;
};

}  // namespace

int AfxMessageBox(const char* text, UINT type, UINT helpId) {
  keld::gui::Backend& backend = keld::gui::CurrentBackend();
  if (!backend.HasDisplay()) return AfxMessageBoxTerminal(text, type, helpId);
  CMessageBoxWindow box(text, type, AfxGetMainWnd());
  INT_PTR result = box.DoModal();
  // A negative result is taken as a box that could not run, and the question is put on the
  // terminal instead.
  return result < 0 ? AfxMessageBoxTerminal(text, type, helpId) : static_cast<int>(result);
}
