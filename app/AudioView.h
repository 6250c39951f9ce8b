// The main view: the hub of the program. It shows the background, the page navigator with its twelve
// buttons, the frame in which one of the four live pages is shown, the top bar and the volume bar, and it
// owns the pages and the busy notice.
#pragma once

#include "model/DataDefine.h"
#include "platform/WinMessage.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class CAudio_Data;
class CCommand;
class CLinkControl;
class CUsbLink;
class CAppDocument;
class CBitButton;
class CBitmapSlider;
class CComBoxBtn;
class CDisplayDlg;
class CEFFEQDlg;
class CFontStatic;
class CPageFrame;
class CVeltroDlg;
class CVeltroInEQDlg;
class CVeltroOutEQDlg;

class CAudioView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPageCount = 12;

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
    // The two language menu commands: 32777 Chinese, 32774 English.
    void OnLanguageChinese();
    void OnLanguageEnglish();

    CAppDocument* GetDocument() const { return m_pDocument; }
    CPageFrame* TabFrame() const { return m_tab; }
    CVeltroDlg* HomePage() const { return m_pHome; }
    CVeltroInEQDlg* InputPage() const { return m_pInput; }
    CEFFEQDlg* EffectPage() const { return m_pEffect; }
    CVeltroOutEQDlg* OutputPage() const { return m_pOutput; }
    CDisplayDlg* BusyNotice() const { return m_pDisplay; }
    // The page dialog that serves a page (0-11).
    QWidget* PageDialog(int page) const;
    // A bitmap button of the view by control id, nullptr when there is none.
    CBitButton* Button(int id) const;
    CComBoxBtn* SourceCombo() const { return m_cbSource; }
    CComBoxBtn* HdmiCombo() const { return m_cbHdmi; }

    // ---- Link to the processor (AudioViewLink.cpp) ----
    void OnConnectDisconnect();
    bool OpenComLink();
    int CloseComLink(int unused = 0);
    bool OpenUsbLink();
    int CloseUsbLink();
    bool OpenNetLink();
    int CloseNetLink(int unused = 0);
    int ShowLinkError(int unused = 0);
    LRESULT OnSerialMessage(WPARAM wParam, LPARAM lParam);
    void OnSocketData();
    void RequestAll();
    void RecallPreset(int n);
    // Result messages of the reply parser.
    void OnDataReceived(WPARAM preset);
    void OnBusyDone();
    CCommand* Command() const { return m_pCommand.get(); }
    CLinkControl* Link() const { return m_pLink.get(); }
    CUsbLink* UsbLink() const { return m_pUsb.get(); }

    CAudio_Data* m_pAudioData = nullptr;
    int m_nConnected = 0;
    int m_nFbxMode = 0;
    int m_nMicVolume = 0;
    int m_nEffectVolume = 0;
    int m_nMusicVolume = 0;
    BYTE m_bySource = 0;
    BYTE m_byHdmi = 0;
    int m_nBusy = 0;
    QString m_strHelpChinese;
    QString m_strHelpEnglish;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void InitLink();
    void SetVolumeRow(int row, int value);

    CAppDocument* m_pDocument;
    CPageFrame* m_tab = nullptr;               // 2370, parent of the four pages
    CComBoxBtn* m_cbSource = nullptr;          // 6401
    CComBoxBtn* m_cbHdmi = nullptr;            // 6403
    std::array<CBitmapSlider*, 3> m_sliders{}; // music 2369, microphone 2368, effect 2367
    std::array<CFontStatic*, 3> m_values{};    // music 2365, microphone 2364, effect 2363
    std::array<CBitButton*, 27> m_buttons{};   // in the order of kButtonIds
    CVeltroDlg* m_pHome = nullptr;
    CVeltroInEQDlg* m_pInput = nullptr;
    CEFFEQDlg* m_pEffect = nullptr;
    CVeltroOutEQDlg* m_pOutput = nullptr;
    CDisplayDlg* m_pDisplay = nullptr;
    bool m_bPainted = false;
    std::unique_ptr<CCommand> m_pCommand;
    std::unique_ptr<CLinkControl> m_pLink; // goes before the command object it works on
    std::unique_ptr<CUsbLink> m_pUsb;      // its worker stops before the link control goes
};

// The one view, for the dialogs and pages that call it; set at the end of its initial update.
extern CAudioView* g_pView;
extern CAudioView* g_pUsbView;
extern CAudioView* g_pUsbNotifyView;
