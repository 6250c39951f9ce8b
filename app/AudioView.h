// The main view: the hub of the program. It shows the background, the page navigator with its twelve
// buttons, the frame in which one of the four live pages is shown, the top bar and the volume bar, and it
// owns the pages and the busy notice.
#pragma once

#include <QWidget>

class CAudio_Data;
class CAppDocument;
class CDisplayDlg;
class CVeltroDlg;
class CVeltroInEQDlg;
class CEFFEQDlg;
class CVeltroOutEQDlg;

class CAudioView : public QWidget
{
    Q_OBJECT
public:
    explicit CAudioView(CAppDocument* document, QWidget* parent = nullptr);
    ~CAudioView() override;

    void OnInitialUpdate();
    void InitControls();
    void SelectPage(int page);
    void RefreshCurrentPage();
    bool IsPageAllowed(int page);
    void ApplyLanguage();
    void UpdateLinkButtons();
    void UpdateConnectButtons();
    void UpdateFbxButton();
    void UpdateVolumeDisplay();

    // Page buttons 7380-7391.
    void OnPageButton(int id);

    CAppDocument* GetDocument() const { return m_pDocument; }
    QWidget* TabFrame() const { return m_tab; }
    CVeltroDlg* HomePage() const { return m_pHome; }
    CVeltroInEQDlg* InputPage() const { return m_pInput; }
    CEFFEQDlg* EffectPage() const { return m_pEffect; }
    CVeltroOutEQDlg* OutputPage() const { return m_pOutput; }
    CDisplayDlg* BusyNotice() const { return m_pDisplay; }
    // The page dialog that serves a page (0-11).
    QWidget* PageDialog(int page) const;

    CAudio_Data* m_pAudioData = nullptr;
    int m_nConnected = 0;
    int m_nBusy = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CAppDocument* m_pDocument;
    QWidget* m_tab = nullptr; // id 2370, parent of the four pages
    CVeltroDlg* m_pHome = nullptr;
    CVeltroInEQDlg* m_pInput = nullptr;
    CEFFEQDlg* m_pEffect = nullptr;
    CVeltroOutEQDlg* m_pOutput = nullptr;
    CDisplayDlg* m_pDisplay = nullptr;
    bool m_bPainted = false;
};

// The one view, for the dialogs and pages that call it; set at the end of its initial update.
extern CAudioView* g_pView;
extern CAudioView* g_pUsbView;
extern CAudioView* g_pUsbNotifyView;
