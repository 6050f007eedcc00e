// CDialog: a dialog built from a template (controls, texts, styles, positions in
// dialog units of the template's font), shown modally by DoModal with its own
// message loop, or modelessly by Create.
#ifndef KELD_GUI_DIALOG_H
#define KELD_GUI_DIALOG_H

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/Wnd.h"

class CDataExchange {
public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
};

// Attaches a control object to the dialog's control with this ID, running its
// PreSubclassWindow.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // The dialog's result from EndDialog; -1 when it cannot be shown (no template, no
  // display).
  virtual INT_PTR DoModal();
  BOOL InitModalIndirect(const DLGTEMPLATE_K* dialogTemplate, CWnd* parent = nullptr);
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL CreateIndirect(const DLGTEMPLATE_K* dialogTemplate, CWnd* parent = nullptr);
  void EndDialog(int result);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // Dialog units to pixels with the base units of the dialog's font.
  void MapDialogRect(LPRECT rect) const;
  UINT GetTemplateId() const { return m_nIDTemplate; }

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  virtual void DoDataExchange(CDataExchange*) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;
  const DLGTEMPLATE_K* m_lpDialogTemplate = nullptr;

private:
  BOOL CreateFromTemplate(const DLGTEMPLATE_K* dialogTemplate, CWnd* parent, bool show);
  const DLGTEMPLATE_K* FindTemplate() const;
  void DestroyDialogFont();

  int m_nModalResult = -1;
  bool m_bEnded = false;
  HFONT m_hDialogFont = nullptr;
  int m_nBaseX = 0;
  int m_nBaseY = 0;
};

// Dialog base units of a font at a resolution, as Windows computes them (the mean
// width of the Latin letters rounded, and the font's height).
CSize DialogBaseUnitsOf(HFONT font, int dpi);

#endif
