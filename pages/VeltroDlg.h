// Home page: the block diagram of the processor. Its block buttons open the editing pages (without the mode
// rule of the page buttons), its quick-call buttons call preset groups 11, 13, 15 and 17 stored in the
// processor, and its effect-preset buttons select the processor's echo/reverb presets. It also links two
// outputs for the tab container.
#pragma once

#include "pages/LivePage.h"

#include <array>

class CBitButton;
class CButtonST;

class CVeltroDlg : public CLivePage
{
    Q_OBJECT
public:
    static constexpr int kQuickCallGroups[4] = {11, 13, 15, 17};
    static constexpr const char* kOfflineEnglish = "You didn't go online, online!";
    static constexpr const char* kOfflineChinese = "您没有联机,请联机!";

    explicit CVeltroDlg(QWidget* parent = nullptr);

    // The page a block button opens, -1 for an id that is none.
    static int PageOfBlock(int id);

    // Output d joins link group g and takes the settings of a member of it, which the processor gets as
    // d's block; a nonzero flag does nothing.
    void LinkOutputEQ(int group, int destination, int flag);

    // Button handlers.
    void SelectViewPage(int page);
    void CallPresetGroup(int n);
    void OnEffectPreset(int k);       // 0-3: buttons 5430-5433
    void OnHiddenEffectPreset(int k); // 0-5: buttons 5434-5439
    void OnSysData();

    QString OfflineMessage() const { return m_strOffline; }

signals:
    // The hidden SysData button asks for the preset-group dialog (call mode).
    void presetGroupsRequested();

protected:
    void OnLanguage() override;
    int BackgroundId() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateButtons();
    void SetKitButtons(bool english);
    void SetBlockBitmaps(bool english);

    std::array<CBitButton*, 34> m_blocks{};   // in the order of the block table
    std::array<CButtonST*, 4> m_quickCalls{}; // 2166-2169
    std::array<CButtonST*, 10> m_effects{};   // 5430-5439, the last six hidden
    CButtonST* m_sysData = nullptr;           // 2091, hidden
    QString m_strOffline;
};
