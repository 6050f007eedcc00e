// CUpgradeNotify: the small borderless window that announces a newer version of the
// running program, drawn over a bitmap, with "Remind Me Later" and "Go to Download
// Page". It can be dragged and closes by "[X]", a right click or either link.
#ifndef KELD_UPGRADE_UPGRADENOTIFY_H
#define KELD_UPGRADE_UPGRADENOTIFY_H

#include "ui/BitmapDialog.h"
#include "ui/HyperLink.h"
#include "ui/LinkButton.h"
#include "ui/TextStatic.h"

class CKeldModule;

class CUpgradeNotify : public CBitmapDialog {
public:
  // Neither the module nor the bitmap is owned; the bitmap may be null.
  CUpgradeNotify(CKeldModule* module, CString newVersion, CBitmap* appBitmap, CWnd* parent);
  ~CUpgradeNotify() override;

  BOOL OnInitDialog() override;
  bool IsRemindMeLater() const { return m_bRemindMeLater; }
  // The download page of the module's program: the site's host name and a path.
  CString DownloadPage() const;

  CTextStatic m_stcMessage;
  CTextStatic m_stcClose;
  CHyperLink m_lnkDownload;
  CLinkButton m_btnRemindLater;
  CLinkButton m_btnDownload;
  CKeldModule* m_pModule;
  CString m_strNewVersion;
  bool m_bRemindMeLater;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void LayOutControls(CDC* dc, CRect client) override;
  CPoint LogoPosition(CDC& dc, const CRect& client) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

#endif
