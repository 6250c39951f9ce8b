// The main view: the hub of the program. It shows the background, the page navigator with its twelve
// buttons, the frame in which one of the four live pages is shown, the top bar and the volume bar, and it
// owns the pages and the busy notice.
#pragma once

#include "app/AwaitedValues.h"
#include "app/BarMessageFilter.h"
#include "link/Command.h"
#include "link/LinkTimers.h"
#include "model/DataDefine.h"
#include "pages/PageHost.h"
#include "platform/WinMessage.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class CAudio_Data;
class CCommand;
class CDeviceRequests;
class CLinkControl;
class CUsbLink;
class CAudioDoc;
class CBitButton;
class CBitmapSlider;
class CComBoxBtn;
class CDisplayDlg;
class CEFFEQDlg;
class CFontStatic;
class CLivePage;
class CPageFrame;
class CVeltroDlg;
class CVeltroInEQDlg;
class CVeltroOutEQDlg;

class CAudioView : public QWidget, public IPageHost
{
    Q_OBJECT
public:
    static constexpr int kPageCount = 12;
    // The view is its background bitmap's size; the frames fit around it.
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 670;

    explicit CAudioView(CAudioDoc* document, QWidget* parent = nullptr);
    ~CAudioView() override;

    void OnInitialUpdate();
    void InitControls();
    void SelectPage(int page) override;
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

    CAudioDoc* GetDocument() const { return m_pDocument; }
    CPageFrame* TabFrame() const { return m_tab; }
    CVeltroDlg* HomePage() const { return m_pHome; }
    CVeltroInEQDlg* InputPage() const { return m_pInput; }
    CEFFEQDlg* EffectPage() const { return m_pEffect; }
    CVeltroOutEQDlg* OutputPage() const { return m_pOutput; }
    CDisplayDlg* BusyNotice() const { return m_pDisplay; }
    // The page dialog that serves a page (0-11).
    CLivePage* PageDialog(int page) const;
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
    void RecallPreset(int n) override;
    // Result messages of the reply parser.
    void OnDataReceived(WPARAM preset);
    void OnBusyDone();
    CLinkControl* Link() const { return m_pLink.get(); }
    // The clock the link's pumps and waits run on; set before the initial update (tests give a manual one).
    void SetLinkTimers(std::unique_ptr<CLinkTimers> timers) { m_pLinkTimers = std::move(timers); }
    CUsbLink* UsbLink() const { return m_pUsb.get(); }
    // Whether the processor's system values or program are still awaited after the link opened; the step
    // controls of what is awaited are blocked until then.
    bool IsAwaiting(CAwaitedValues::Part part) const { return m_awaited.IsAwaiting(part); }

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

    // ---- Bottom bar, top bar, program files and help ----
    // Volume down and up buttons 2166/2167 (effect), 2168/2169 (microphone), 2335/2366 (music).
    void OnEffectDown();
    void OnEffectUp();
    void OnMicDown();
    void OnMicUp();
    void OnMusicDown();
    void OnMusicUp();
    // WM_SLIDER_MOVING and WM_SLIDER_CHANGED; wParam is the slider's id (2367-2369). Both return 1.
    LRESULT OnSliderMoving(WPARAM id, LPARAM);
    LRESULT OnSliderChanged(WPARAM id, LPARAM);
    void ApplyMaxVolumes();
    void ApplyMode();
    void EnableVolumes(bool enable);
    void UpdateSourceCombos();
    // WM_DROPLIST_SELCHANGE; wParam is the list's notify id (6400 source, 6402 HDMI port).
    LRESULT OnSourceSelected(WPARAM notifyId, LPARAM);
    void ApplySourceToInputC();
    void OnFbxButton();
    void ImportPreset();
    // Imports a program file as the program being edited; a file that cannot be read changes nothing and
    // says so. Used by the import button and for a file named on the command line.
    bool ImportProgramFile(const QString& path);
    void ExportPreset();
    void ImportAllPresets();
    void ExportAllPresets();
    void OnHelp();
    // One program name (block 5) or system value (block 6) to the processor, when a link is open.
    void SendParam(int block, int item, int preset) override;
    CCommand* GetCommand() const { return m_pCommand.get(); }
    // The transfers that follow an import: the program as the processor's current one (0) or a save of
    // the processor's current program as group n; the twenty stored groups.
    void StorePreset(int n) override;
    bool DownloadAllPresets();

    // ---- Device requests and replies (AudioViewRequests.cpp) ----
    void SendDeviceAddress(int id, int unused = 0);
    bool ReadAllPresets() override;
    void SendCommandA4(int n) override;
    void LinkOutputs(int a, int b) override;
    bool IsConnected() const override { return m_nConnected == 1; }
    void SetLinkGroup(int index, int value);
    void OnAllPresetsRead();
    void OnSystemReceived();
    void OnBlockReceived();
    void OnDeviceLanguage(LPARAM language);
    // The result messages other than program received and transfer done; false for any other message.
    bool OnDeviceResult(UINT msg, WPARAM wParam, LPARAM lParam);
    CDeviceRequests* Requests() const { return m_pRequests.get(); }

    // ---- Settings and preset-group dialogs (AudioViewDialogs.cpp) ----
    // Button 7007.
    void OnSettings();
    // Buttons 7003 (call) and 7004 (save), and the home page's SysData button (call).
    void RunPresetGroups(int mode);
    // Shows the text once the program of the called group has arrived and loaded, in the language of that
    // moment; a later call forgets it.
    void ConfirmRecallWhenLoaded(int group, const QString& english, const QString& chinese);

signals:
    // The processor's settings or program arrived and the model and system record hold them.
    void deviceValuesArrived();
    // What IsAwaiting says changed: the step controls follow.
    void awaitedValuesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::array<CLivePage*, 4> Pages() const;
    // Once the events waiting now are handled, the pages draw ahead what their first showing in the present
    // language would otherwise draw while the user waits.
    void PreparePagesSoon();
    void CreateControls();
    void InitLink();

    CAudioDoc* m_pDocument;
    CPageFrame* m_tab = nullptr;               // 2370, parent of the four pages
    CComBoxBtn* m_cbSource = nullptr;          // 6401
    CComBoxBtn* m_cbHdmi = nullptr;            // 6403
    std::array<CBitmapSlider*, 3> m_sliders{}; // by volume bar: effect 2367, microphone 2368, music 2369
    std::array<CFontStatic*, 3> m_values{};    // by volume bar: effect 2363, microphone 2364, music 2365
    std::array<CBitButton*, 27> m_buttons{};   // in the order of kButtonIds
    CVeltroDlg* m_pHome = nullptr;
    CVeltroInEQDlg* m_pInput = nullptr;
    CEFFEQDlg* m_pEffect = nullptr;
    CVeltroOutEQDlg* m_pOutput = nullptr;
    CDisplayDlg* m_pDisplay = nullptr;
    bool m_bPainted = false;

    // ---- Bottom bar, top bar, program files and help ----
    // Volume bars by index: 0 effect, 1 microphone, 2 music.
    void StepVolume(int bar, int step);
    // The bars' controls: what the bar operations show and read.
    void ShowVolume(int bar, int value);
    void EnableVolumeBar(int bar, bool enable);
    bool VolumeBarEnabled(int bar) const;
    int SliderPos(int bar) const;
    // Wires the bar and top-bar buttons to their handlers.
    void ConnectBars();
    int ComboSelection(int id) const;
    void ShowSources();
    void ShowFbx();
    void FindHelpFiles();
    void OnHelpAnswered(bool opened, bool english);
    // Blocks the steps of what is awaited and frees the rest. The step buttons are held here alone: their
    // handlers (StepVolume, OnFbxButton) never hear a button that is disabled.
    void BlockAwaitedSteps();
    // Told of every head the link ends: declared before the link objects that tell it, it outlives them.
    CAwaitedValues m_awaited{[this] { BlockAwaitedSteps(); }};
    // Help pressed again while the desktop is still opening the page is the same request: its failure is
    // told once, however many of the openers fail.
    int m_nHelpOpening = 0;                     // openers still running
    bool m_bHelpFailureTold = false;            // since the first of them started
    std::unique_ptr<CLinkTimers> m_pLinkTimers; // until the link control takes it
    std::unique_ptr<CCommand> m_pCommand;
    std::unique_ptr<CLinkControl> m_pLink;        // goes before the command object it works on
    std::unique_ptr<CDeviceRequests> m_pRequests; // goes before the link control whose hook it chains to
    std::unique_ptr<CUsbLink> m_pUsb;             // its worker stops before the link control goes
    void InitRequests();
    void ShowRecallConfirmation(int preset);
    struct RecallConfirmation
    {
        int group = -1;
        QString english;
        QString chinese;
    };
    RecallConfirmation m_recallConfirmation;
    CBarMessageFilter m_barMessages{this};
};

// The one view, for the dialogs and pages that call it; set at the end of its initial update.
extern CAudioView* g_pView;
extern CAudioView* g_pUsbView;
extern CAudioView* g_pUsbNotifyView;
