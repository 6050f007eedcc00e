// The class library over real windows: messages of the system reach the objects'
// handlers, Default() reaches the system's classes, modal dialogs from templates
// end with EndDialog's code, tooltips and the message box.
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Static.h"
#include "platform/gui/ToolTip.h"

#include "tests/windows/gui/ScreenProbes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Readable failures for the geometry the tests compare.
void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
// googletest finds PrintTo by argument-dependent lookup, so it stands outside the unnamed
// namespace below, where that lookup would miss it.
void PrintTo(const CSize& s, std::ostream* os) { *os << s.cx << "x" << s.cy; }

namespace {

// Keeps a record of what each handler received, so that a test can pump messages first and compare
// afterwards.
class ProbeWindow : public CWnd {
public:
  int paints = 0;
  int moves = 0;
  int leaves = 0;
  std::vector<CPoint> clicks;
  std::vector<UINT_PTR> timers;
  std::vector<std::pair<UINT, UINT>> commands;  // control id, notification
  bool destroyed = false;

protected:
  void OnPaint() override {
    // Constructing the paint DC validates the update region. Without it the system would go on
    // producing WM_PAINT and the count would climb without end.
    CPaintDC dc(this);
    ++paints;
  }
  void OnLButtonDown(UINT, CPoint point) override { clicks.push_back(point); }
  void OnMouseMove(UINT, CPoint) override { ++moves; }
  void OnMouseLeave() override { ++leaves; }
  void OnTimer(UINT_PTR id) override {
    timers.push_back(id);
    // Makes every timer a one-shot, so a test can compare the list with exactly one id however
    // long it pumps.
    KillTimer(id);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The notification is noted before the base class handles it. A click in control 41 is stored
    // as {41, STN_CLICKED}.
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
  void PostNcDestroy() override { destroyed = true; }
};


TEST(RealWindows, SystemMessagesReachTheHandlersOfTheObject) {
  ProbeWindow probe;
  ASSERT_TRUE(MakePopup(probe));
  // Copied because the object's own handle is null once the window is destroyed, and the later
  // checks still need the old value.
  HWND hwnd = probe.m_hWnd;
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &probe);
  EXPECT_EQ(CWnd::FromHandle(hwnd), &probe);

  // Invalidate only marks the window; UpdateWindow then sends WM_PAINT directly. The click and the
  // timer come through the message queue, so they need the pump below. MAKELPARAM(7, 9) must
  // arrive as the point x 7, y 9.
  probe.Invalidate();
  probe.UpdateWindow();
  probe.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 9));
  probe.SetTimer(5, 20);
  ASSERT_TRUE(PumpUntil([&] { return probe.paints > 0 && !probe.clicks.empty() && !probe.timers.empty(); }));
  EXPECT_EQ(probe.clicks.front(), CPoint(7, 9));
  EXPECT_EQ(probe.timers, std::vector<UINT_PTR>{5});

  probe.SetWindowText("renamed");
  CString text;
  probe.GetWindowText(text);
  EXPECT_STREQ(text.GetString(), "renamed");

  EXPECT_TRUE(probe.DestroyWindow());
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(probe.m_hWnd, nullptr);
  EXPECT_TRUE(probe.destroyed);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST(RealWindows, DeletingTheObjectDestroysItsWindow) {
  HWND hwnd = nullptr;
  {
    // The inner scope runs the destructor before the check. The handle is copied out because the
    // object is gone by then.
    ProbeWindow probe;
    ASSERT_TRUE(MakePopup(probe, WS_POPUP));
    hwnd = probe.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(hwnd));
}

// A control subclassed after the system made it: what its handler passes on with
// Default() is done by the system's own class, what it keeps is not.
class ClickStatic : public CStatic {
public:
  // When false, the handlers swallow the mouse message, so the system's static class never sees it
  // and sends no notification.
  bool passOn = true;
  int seen = 0;

protected:
  void OnLButtonDown(UINT flags, CPoint point) override {
    ++seen;
    if (passOn) CStatic::OnLButtonDown(flags, point);
  }
  void OnLButtonDblClk(UINT flags, CPoint point) override {
    ++seen;
    if (passOn) CStatic::OnLButtonDblClk(flags, point);
  }
};

TEST(RealWindows, DefaultOfASubclassedControlReachesTheSystemsClass) {
  // One row per run: the message sent, whether the handler passes it on, and the exact WM_COMMANDs
  // the parent must have recorded.
  struct Case {
    UINT message;
    bool passOn;
    std::vector<std::pair<UINT, UINT>> parentSees;
  };
  const Case cases[] = {
      {WM_LBUTTONDOWN, true, {{41, STN_CLICKED}}},
      {WM_LBUTTONDBLCLK, true, {{41, STN_DBLCLK}}},
      {WM_LBUTTONDOWN, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ProbeWindow parent;
    ASSERT_TRUE(MakePopup(parent));
    // Made through the plain API so that no object is attached at first. For a child window the
    // menu argument carries the control id, and without SS_NOTIFY a static reports no clicks.
    HWND item = CreateWindowExA(0, "STATIC", "link", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 5, 5, 60, 16, parent.m_hWnd,
                                reinterpret_cast<HMENU>(41), nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    // Read before subclassing, to prove both that the procedure changes and that it is put back.
    LONG_PTR systemProc = GetWindowLongPtrA(item, GWLP_WNDPROC);
    ClickStatic control;
    control.passOn = c.passOn;
    ASSERT_TRUE(control.SubclassDlgItem(41, &parent));
    EXPECT_NE(GetWindowLongPtrA(item, GWLP_WNDPROC), systemProc);

    ::SendMessageA(item, c.message, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(control.seen, 1);
    // SendMessage returns after the whole chain has run, so no pumping is needed. This comparison
    // must come before the second send below, which reaches the static class directly and adds
    // another notification to the parent's list.
    EXPECT_EQ(parent.commands, c.parentSees);

    // The system's class keeps the text the object's Default() passed on.
    control.SetWindowText("changed");
    char text[32] = "";
    GetWindowTextA(item, text, sizeof(text));
    EXPECT_STREQ(text, "changed");

    // Unsubclassing hands back the window still alive, with its former procedure. The message sent
    // afterwards bypasses the object, so its count stays at 1.
    EXPECT_EQ(control.UnsubclassWindow(), item);
    EXPECT_EQ(GetWindowLongPtrA(item, GWLP_WNDPROC), systemProc);
    ::SendMessageA(item, c.message, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(control.seen, 1);
  }
}

// Two real presses from the input system: the static class asks for double
// clicks, so the second press is a double click and SS_NOTIFY reports both.
TEST(RealWindows, APressedTwiceNotifyingStaticReportsAClickThenADoubleClick) {
  ProbeWindow parent;
  ASSERT_TRUE(MakePopup(parent, WS_POPUP | WS_VISIBLE));
  CStatic link;
  ASSERT_TRUE(link.Create("link", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 90, 30), &parent, 42));
  SetForegroundWindow(parent.m_hWnd);
  // The middle of the control's rectangle: (10 + 90) / 2 = 50 and (10 + 30) / 2 = 20, in the
  // parent's client coordinates. SetCursorPos wants screen coordinates, hence the conversion.
  CPoint centre(50, 20);
  parent.ClientToScreen(&centre);
  SetCursorPos(centre.x, centre.y);
  INPUT presses[4] = {};
  // No move flag is set, so each event acts where the cursor already stands. Sending all four in
  // one call keeps other input from slipping between them and the two presses close enough for a
  // double click.
  const DWORD flags[4] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
  for (int i = 0; i < 4; ++i) {
    presses[i].type = INPUT_MOUSE;
    presses[i].mi.dwFlags = flags[i];
  }
  ASSERT_EQ(SendInput(4, presses, sizeof(INPUT)), 4u);
  const std::vector<std::pair<UINT, UINT>> expected = {{42, STN_CLICKED}, {42, STN_DBLCLK}};
  // An expectation rather than an assertion, so that after a timeout the comparison below still
  // prints what did arrive.
  EXPECT_TRUE(PumpUntil([&] { return parent.commands.size() >= 2; }, 3000));
  EXPECT_EQ(parent.commands, expected);
}

// Each time the pointer leaves the window, once, without the handler asking.
TEST(RealWindows, ThePointerLeavingAWindowReachesItsHandlerEachTime) {
  ProbeWindow probe;
  ASSERT_TRUE(MakePopup(probe));
  CRect r;
  probe.GetWindowRect(&r);
  // The count of leaves runs on across rounds: it must be 1 after the first and 2 after the
  // second. Leave tracking in Windows ends with each WM_MOUSELEAVE, so the second round fails
  // unless it is requested again.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    int movesBefore = probe.moves;
    MovePointerTo(r.CenterPoint());
    // Waits for a fresh move, so the pointer is known to be inside before it is sent away;
    // otherwise there would be nothing to leave.
    ASSERT_TRUE(PumpUntil([&] { return probe.moves > movesBefore; }, 3000));
    MovePointerTo(CPoint(r.right + 50, r.bottom + 50));
    EXPECT_TRUE(PumpUntil([&] { return probe.leaves == round; }, 3000));
  }
  EXPECT_EQ(probe.leaves, 2);
}

const DWORD kText = WS_CHILD | WS_VISIBLE;
// Positions and sizes are in dialog units. Byte 0x99 is a printable sign in Windows-1252 but a
// control code in Latin-1, so the first text tells the two encodings apart.
const DLGITEMTEMPLATE_K kItems[] = {
    {"STATIC", "Caf\xe9 \x99 news", 100, kText | SS_LEFT, 0, 10, 10, 120, 10},
    {"STATIC", "[X]", 101, kText | SS_NOTIFY, 0, 150, 4, 12, 10},
    {"BUTTON", "OK", IDOK, kText | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 60, 40, 50, 14},
};
// The last value is the number of entries in kItems and must change with that table.
const DLGTEMPLATE_K kTemplate = {WS_POPUP | WS_BORDER | DS_SETFONT | DS_MODALFRAME, 0, 0, 0, 170, 60, "Probe", 8,
                                 FW_NORMAL, "MS Shell Dlg", kItems, 3};

enum class Ending { ByTimer, ByEscape, ByClose, ByPretranslate };

// Ends itself in one of four ways chosen before DoModal. It copies text and size out while its
// controls exist, because they are gone when DoModal returns.
class ProbeDialog : public CDialog {
public:
  Ending ending = Ending::ByTimer;
  CString itemText;
  CSize itemSize;
  ClickStatic closeBox;
  int cancels = 0;

protected:
  // Ties closeBox to control 101, so the test can also check that a member control lets go of its
  // handle when the dialog ends.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 101, closeBox); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GetDlgItem(100)->GetWindowText(itemText);
    CRect r;
    GetDlgItem(100)->GetWindowRect(&r);
    itemSize = r.Size();
    // A safety bound: a run nothing ends gives a code no case expects.
    SetTimer(99, 8000);
    switch (ending) {
      case Ending::ByTimer: SetTimer(1, 20); break;
      // The key is posted to the OK button, not to the dialog, as if the button had the focus. The
      // dialog's keyboard handling has to turn it into a cancel.
      case Ending::ByEscape: GetDlgItem(IDOK)->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0); break;
      case Ending::ByClose: PostMessage(WM_CLOSE); break;
      // Posted, because a message that is sent goes straight to the window procedure and never
      // passes PreTranslateMessage.
      case Ending::ByPretranslate: PostMessage(WM_APP + 5); break;
    }
    return TRUE;
  }
  // Timer 1 is the planned ending and gives 42; the safety timer 99 gives -99, which makes the
  // result comparison fail instead of letting the run hang.
  void OnTimer(UINT_PTR id) override { EndDialog(id == 1 ? 42 : -99); }
  void OnCancel() override {
    ++cancels;
    CDialog::OnCancel();
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    // The window is checked too, since messages for the dialog's controls may pass through here as
    // well.
    if (msg->message == WM_APP + 5 && msg->hwnd == m_hWnd) {
      EndDialog(7);
      return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
  }
};

TEST(RealWindows, ModalDialogFromATemplateEndsWithEndDialogsCode) {
  struct Case {
    Ending ending;
    INT_PTR result;
    int cancels;
  };
  // Escape and close must both go through OnCancel exactly once, while the timer and the
  // pretranslated message end the dialog without it.
  const Case cases[] = {{Ending::ByTimer, 42, 0},
                        {Ending::ByEscape, IDCANCEL, 1},
                        {Ending::ByClose, IDCANCEL, 1},
                        {Ending::ByPretranslate, 7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ending));
    ProbeDialog dialog;
    dialog.ending = c.ending;
    ASSERT_TRUE(dialog.InitModalIndirect(&kTemplate));
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.cancels, c.cancels);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.closeBox.m_hWnd, nullptr);
    // Texts are Windows-1252 both ways; sizes are dialog units of the font.
    EXPECT_STREQ(dialog.itemText.GetString(), "Caf\xe9 \x99 news");
    // The item is 120 by 10 dialog units, which become pixels by base width / 4 and base height /
    // 8. With a font of 6 by 13 pixels that is 180 by 16, so a size of only 120 by 10 would mean
    // the units were never converted.
    EXPECT_GT(dialog.itemSize.cx, 120);
    EXPECT_GT(dialog.itemSize.cy, 10);
  }
}

// Sizes itself in its initialisation, as a dialog does to its background bitmap,
// and may place itself too.
class SizingDialog : public CDialog {
public:
  bool placeItself = false;
  CRect shown;

protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Position and size are both set here; the other branch passes SWP_NOMOVE, so its zeros are
    // ignored and only the size changes.
    if (placeItself) SetWindowPos(nullptr, 30, 40, 300, 200, SWP_NOZORDER);
    else SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    // The timer message is handled only once the modal loop runs, so the rectangle is measured
    // after initialisation and any centring are over.
    SetTimer(1, 20);
    return TRUE;
  }
  void OnTimer(UINT_PTR) override {
    GetWindowRect(&shown);
    EndDialog(IDOK);
  }
};

TEST(RealWindows, ADialogThatDoesNotPlaceItselfIsCentredAfterItsInitialisation) {
  CRect work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  for (bool placeItself : {false, true}) {
    SCOPED_TRACE(placeItself);
    SizingDialog dialog;
    dialog.placeItself = placeItself;
    ASSERT_TRUE(dialog.InitModalIndirect(&kTemplate));
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.shown.Size(), CSize(300, 200));
    // Half the space left over goes on each side. In a work area of 1024 by 768 starting at 0, 0
    // that is (1024 - 300) / 2 = 362 and (768 - 200) / 2 = 284.
    CPoint expected = placeItself ? CPoint(30, 40)
                                  : CPoint(work.left + (work.Width() - 300) / 2, work.top + (work.Height() - 200) / 2);
    EXPECT_EQ(dialog.shown.TopLeft(), expected);
  }
}

// A control that colours itself answers its parent's WM_CTLCOLORSTATIC through
// reflection; the system's static class paints with that brush.
class ColouredStatic : public CStatic {
public:
  // A member, because the system paints with the returned handle after CtlColor has ended and does
  // not take ownership of it.
  CBrush brush{RGB(10, 200, 30)};

protected:
  HBRUSH CtlColor(CDC* dc, UINT) override {
    dc->SetBkColor(RGB(10, 200, 30));
    return brush;
  }
};

TEST(RealWindows, AControlsOwnColourReachesTheSystemsPaintingByReflection) {
  ProbeWindow parent;
  ASSERT_TRUE(MakePopup(parent));
  ColouredStatic coloured;
  ASSERT_TRUE(coloured.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), &parent, 60));
  CStatic plain;
  ASSERT_TRUE(plain.Create("", WS_CHILD | WS_VISIBLE, CRect(70, 10, 120, 40), &parent, 61));
  // UpdateWindow paints at once. The parent goes first, so that erasing its background cannot
  // cover controls already painted.
  parent.UpdateWindow();
  coloured.UpdateWindow();
  plain.UpdateWindow();
  CClientDC dc(&parent);
  // The parent has no WS_CLIPCHILDREN, so its DC also reaches the pixels of its children. The
  // point (30, 25) lies in the coloured control and (90, 25) in the plain one, which shows that
  // the colour comes from the control's own answer.
  EXPECT_EQ(dc.GetPixel(30, 25), RGB(10, 200, 30));
  EXPECT_NE(dc.GetPixel(90, 25), RGB(10, 200, 30));
}

class TransparentText : public CStatic {
protected:
  HBRUSH CtlColor(CDC* dc, UINT) override {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    // The null brush leaves the background unpainted, and as a stock object it needs no deleting.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
};

TEST(RealWindows, ATransparentTextRedrawnShowsItsParentsPictureUnderIt) {
  PictureWindow parent;
  ASSERT_TRUE(MakePopup(parent));
  TransparentText text;
  ASSERT_TRUE(text.Create("WWWWWWWW", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &parent, 70));
  ASSERT_TRUE(Painted(parent));
  int inked = PixelsOtherThan(parent, text, PictureWindow::kPicture);
  EXPECT_GT(inked, 0);
  // The control covers 100 x 20 = 2000 pixels. Fewer than 1000 may differ from the picture; a
  // filled background would change nearly all of them.
  EXPECT_LT(inked, 100 * 20 / 2);  // the letters, over the picture

  text.SetWindowText("");
  text.Invalidate();
  ASSERT_TRUE(Painted(parent));
  // With the text empty, any differing pixel is a remnant of the old letters, so zero proves that
  // the parent's picture was drawn again beneath the control.
  EXPECT_EQ(PixelsOtherThan(parent, text, PictureWindow::kPicture), 0);
}

class TipOwner : public ProbeWindow {
protected:
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    // Other notifications are left unhandled. For a text request the sender's id picks the answer:
    // 7 is the rectangle tool, anything else gets the window text.
    if (info->hdr.code != TTN_NEEDTEXTA) return FALSE;
    lstrcpynA(info->szText, info->hdr.idFrom == 7 ? "asked for seven" : "asked for the window",
              sizeof(info->szText));
    return TRUE;
  }
};

TEST(RealWindows, TooltipsOfTheCommonControlsHoldFixedAndAskedTexts) {
  TipOwner owner;
  ASSERT_TRUE(MakePopup(owner));
  CStatic label;
  ASSERT_TRUE(label.Create("label", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(5, 5, 80, 20), &owner, 50));
  CStatic other;
  ASSERT_TRUE(other.Create("other", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(5, 30, 80, 45), &owner, 51));

  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&owner));
  CString text;
  EXPECT_TRUE(tip.AddTool(&label, "fixed text"));
  // LPSTR_TEXTCALLBACK stores no text; the tooltip asks its owner each time, which ends in
  // TipOwner::OnNotify.
  EXPECT_TRUE(tip.AddTool(&other, LPSTR_TEXTCALLBACK));
  CRect area(100, 0, 150, 30);
  EXPECT_TRUE(tip.AddTool(&owner, LPSTR_TEXTCALLBACK, &area, 7));
  EXPECT_EQ(tip.GetToolCount(), 3);

  tip.GetText(text, &label);
  EXPECT_STREQ(text.GetString(), "fixed text");
  tip.GetText(text, &other);
  EXPECT_STREQ(text.GetString(), "asked for the window");
  tip.GetText(text, &owner, 7);
  EXPECT_STREQ(text.GetString(), "asked for seven");

  tip.UpdateTipText("new text", &label);
  tip.GetText(text, &label);
  EXPECT_STREQ(text.GetString(), "new text");
  tip.DelTool(&label);
  EXPECT_EQ(tip.GetToolCount(), 2);
}

// Answers the first message box the thread shows with OK, once it has read its text.
std::string g_boxText;
// Runs from the message box's own modal loop, while the test is still blocked inside
// AfxMessageBox.
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM found) -> BOOL {
        char cls[16] = "";
        GetClassNameA(w, cls, sizeof(cls));
        // "#32770" is the system's class for dialogs, message boxes included. Returning TRUE goes
        // on to the next window, FALSE stops at the one found.
        if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(w)) return TRUE;
        *reinterpret_cast<HWND*>(found) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&box));
  // The box may not be up yet; the timer stays alive and tries again at its next tick.
  if (!box) return;
  KillTimer(nullptr, timer);
  EnumChildWindows(
      box,
      [](HWND w, LPARAM) -> BOOL {
        char text[128] = "";
        GetWindowTextA(w, text, sizeof(text));
        // Only the message itself contains this word, so the captions of the buttons are passed
        // over.
        if (std::string(text).find("settings") != std::string::npos) g_boxText = text;
        return TRUE;
      },
      0);
  // Posted rather than sent, so this callback returns before the box closes. It looks like a click
  // on OK.
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(RealWindows, MessageBoxIsTheSystemsAndAnswersWithTheButton) {
  g_boxText.clear();
  // Must be set before the call below, which does not return until the box is answered. With no
  // window given, the system picks the timer id and hands it to the callback.
  SetTimer(nullptr, 0, 50, &AnswerBox);
  EXPECT_EQ(AfxMessageBox("The settings could not be saved.", MB_OKCANCEL | MB_ICONEXCLAMATION), IDOK);
  EXPECT_EQ(g_boxText, "The settings could not be saved.");
}

}  // namespace
