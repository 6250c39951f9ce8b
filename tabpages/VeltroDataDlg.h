// The tab container: thirteen tabs over the block pages and second instances of the live EQ pages, one
// page shown at a time, with a read-only volume strip (effect, MIC, Music) and the EQ-link box of the
// output pairs underneath. It keeps its own page selection and current output, so it never retargets the
// live pages; its links go through the host, which copies and sends. Enter and Escape close nothing.
#pragma once

#include "model/DataDefine.h"

#include <QDialog>

#include <array>
#include <memory>

class CAudio_Data;
class CXPButton;
class CBitmapSlider;
class CButtonRadio;
class CEFFEQDlg;
class CEnTabCtrl;
class CFontStatic;
class CLivePage;
class CVeltroDelayDlg;
class CVeltroEffectDlg;
class CVeltroGainAndDelayDlg;
class CVeltroGainDlg;
class CVeltroInEQDlg;
class CVeltroLimitDlg;
class CVeltroMIXDlg;
class CVeltroOutEQDlg;
class IPageHost;
class QPushButton;

class CVeltroDataDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTabCount = 13;
    static constexpr int kNoChannel = -1;

    explicit CVeltroDataDlg(QWidget* parent = nullptr);
    ~CVeltroDataDlg() override;

    // Owner bindings, before the window is first shown. Indices outside their range keep 0.
    void Bind(CAudio_Data* data, IPageHost* host);
    void SetStartTab(int tab);
    void SetMixOutput(int output);

    // Texts, tabs, pages and the volume strip; runs once, at the first show.
    void OnInitDialog();
    // Shows the page of tab 0-12; other values change nothing.
    void ShowPage(int tab, int unused = 0);
    // Caption and check of the link box for output 0, 1, 4 or 5; other outputs change nothing.
    void UpdateLinkCheck(int output);
    void LoadVolumes();

    const CPageSelection& Selection() const { return m_selection; }
    // The output whose link box is shown (-1 before any).
    int CurrentOutput() const { return m_nCurOutput; }
    // The page tab `tab` shows; nullptr outside 0-12.
    CLivePage* PageOfTab(int tab) const;
    CEnTabCtrl* TabCtrl() const { return m_tab; }
    // Shown volumes: 0 effect, 1 MIC, 2 Music.
    int ShownVolume(int row) const;
    bool IsMuteChecked(int row) const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct VolumeRow
    {
        CFontStatic* label;
        CBitmapSlider* slider;
        CFontStatic* value;
        CXPButton* mute;
        int shown = 0;
    };

    void InitVolumeControls();
    void OnCopy();
    void OnLinkCheck();

    CAudio_Data* m_pData = nullptr;
    IPageHost* m_pHost = nullptr;
    CPageSelection m_selection;
    int m_nStartTab = 0;
    int m_nMixOutput = 0;
    int m_nCurOutput = -1;
    bool m_bInitDone = false;

    CEnTabCtrl* m_tab;
    std::array<VolumeRow, 3> m_volumes{};
    CButtonRadio* m_linkBox;
    QPushButton* m_copy;
    CFontStatic* m_copyLabel;

    CVeltroEffectDlg* m_pEffect;
    CVeltroInEQDlg* m_pInEQ;
    CVeltroMIXDlg* m_pMix;
    CVeltroGainAndDelayDlg* m_pGainDelay;
    CVeltroLimitDlg* m_pLimit;
    CVeltroOutEQDlg* m_pOutEQ;
    CEFFEQDlg* m_pEffEQ;
    // Kept with the pages but never given a window.
    std::unique_ptr<CVeltroDelayDlg> m_pDelay;
    std::unique_ptr<CVeltroGainDlg> m_pGain;
};
