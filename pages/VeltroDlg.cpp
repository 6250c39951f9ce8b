/*
 * Builds the home page's buttons from tables and routes their clicks to the page host. A constexpr
 * table lists 34 block buttons, each with its id, place, kind and the page it opens. CreateButtons
 * makes one CBitButton per entry in that order, and SetBlockBitmaps matches each one to a look by
 * its kind. The quick-call, effect-preset and SysData buttons are flat CButtonST buttons styled by
 * SetUpKit. OnLanguage restyles the buttons, so it runs after CreateButtons. Quick calls and
 * everyday effect presets check for a connected host and show the cached offline text when there
 * is none.
 */
#include "pages/VeltroDlg.h"

#include "controls/BitButton.h"
#include "controls/ButtonST.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "pages/HomeDiagram.h"
#include "pages/HomeLayout.h"
#include "pages/PageHost.h"
#include "platform/CtrlId.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"
#include "res/resource.h"

#include <QPainter>

namespace {

using home::Block;
using home::BlockButton;

// The looks of one kind of block: normal and hover/pressed, English and Chinese.
struct BlockLook
{
    Block block;
    UINT en;
    UINT enHover;
    UINT cn;
    UINT cnHover;
};
// Block::Plain has no entry, so SetBlockBitmaps gives the six plain buttons no bitmaps.
constexpr BlockLook kBlockLooks[] = {
    {Block::Eq, IDB_BLOCK_EQ_EN, IDB_BLOCK_EQ_EN_HOVER, IDB_BLOCK_EQ_CN, IDB_BLOCK_EQ_CN_HOVER},
    {Block::Effect, IDB_BLOCK_EFFECT_EN, IDB_BLOCK_EFFECT_EN_HOVER, IDB_BLOCK_EFFECT_CN, IDB_BLOCK_EFFECT_CN_HOVER},
    {Block::GainDelay, IDB_BLOCK_GAIN_DELAY_EN, IDB_BLOCK_GAIN_DELAY_EN_HOVER, IDB_BLOCK_GAIN_DELAY_CN,
     IDB_BLOCK_GAIN_DELAY_CN_HOVER},
    {Block::Limiter, IDB_BLOCK_LIMITER_EN, IDB_BLOCK_LIMITER_EN_HOVER, IDB_BLOCK_LIMITER_CN,
     IDB_BLOCK_LIMITER_CN_HOVER},
};

// Every block button with its place and page: the inputs and the effect, then per output row its
// equaliser, gain-and-delay and limiter, then the six plain buttons, which all open MAIN.L.
constexpr std::array<BlockButton, 34> BlockTable()
{
    // 4 fixed entries + 8 rows × 3 + 6 plain buttons = 34, which fills the array exactly.
    std::array<BlockButton, 34> t{};
    std::size_t n = 0;
    t[n++] = home::kMusicEq;
    t[n++] = home::kMicEq;
    t[n++] = home::kEffect;
    t[n++] = home::kEffectEq;
    for (int r = 0; r < 8; ++r) {
        // Output row r gets ids 4010 + r, 4020 + r and 4030 + r and opens page 4 + r. For r = 2
        // these are 4012, 4022 and 4032, all opening page 6.
        t[n++] = {4010 + r, home::kOutputEqX, home::kOutputRowY[r], Block::Eq, 4 + r};
        t[n++] = {4020 + r, home::kOutputGainDelayX, home::kOutputRowY[r], Block::GainDelay, 4 + r};
        t[n++] = {4030 + r, home::kOutputLimiterX, home::kOutputRowY[r], Block::Limiter, 4 + r};
    }
    for (int i = 0; i < 6; ++i)
        t[n++] = {home::kFirstPlainId + i, home::kPlainX, home::kPlainY[i], Block::Plain, 4};
    return t;
}
constexpr std::array<BlockButton, 34> kBlocks = BlockTable();

// Hidden preset k sets effect mode 4 + k and asks for processor preset 25 + k; k = 5 gives mode 9
// and preset 30.
constexpr int kHiddenFirstMode = 4;
constexpr int kHiddenFirstPreset = 25;
// The hidden presets confirm in Chinese in either language.
constexpr const char* kHiddenConfirm[6] = {"您读取的是第五组效果数据!", "您读取的是第六组效果数据!",
                                           "您读取的是第七组效果数据!", "您读取的是第八组效果数据!",
                                           "您读取的是第九组效果数据!", "您读取的是第十组效果数据!"};

// The flat buttons' common settings.
void SetUpKit(CButtonST* b, UINT over, UINT away)
{
    b->SetBitmaps(over, 0xFF00FF, away, 0);
    b->DrawTransparent(true);
    b->SetPressedOffset(2);
    // Both text colours are the same, so the caption's colour does not change with the button's
    // state.
    b->SetTextColors(0xEEE4E3, 0xEEE4E3);
    // The buttons take their size from the bitmap, which is why CreateButtons only moves them.
    b->SizeToContent();
    b->DrawBorder(false);
}

} // namespace

CVeltroDlg::CVeltroDlg(QWidget* parent) : CLivePage(parent)
{
    SetCtrlId(this, 135);
    resize(home::kPageWidth, home::kPageHeight);
    // The buttons must exist before OnLanguage, which gives them their bitmaps and sizes.
    CreateButtons();
    OnLanguage();
}

void CVeltroDlg::CreateButtons()
{
    for (std::size_t i = 0; i < kBlocks.size(); ++i) {
        const BlockButton& b = kBlocks[i];
        auto* button = new CBitButton(this);
        SetCtrlId(button, b.id);
        button->setGeometry(home::Rect(b.x, b.y, home::BlockWidth(b.block), home::kBlockHeight));
        const int page = b.page;
        // The page number is captured by value, so each button keeps its own target.
        connect(button, &QAbstractButton::clicked, this, [this, page] { SelectViewPage(page); });
        m_blocks[i] = button;
    }
    for (int i = 0; i < 4; ++i) {
        auto* quick = new CButtonST(this);
        SetCtrlId(quick, 2166 + i);
        quick->move(home::X(home::kPresetColumnX[i]), home::Y(home::kQuickCallY));
        // Quick-call i recalls kQuickCallGroups[i]; for example button 2168 (i = 2) recalls group
        // 15.
        const int group = kQuickCallGroups[i];
        connect(quick, &QAbstractButton::clicked, this, [this, group] { CallPresetGroup(group); });
        m_quickCalls[static_cast<std::size_t>(i)] = quick;
    }
    for (int i = 0; i < 10; ++i) {
        auto* effect = new CButtonST(this);
        SetCtrlId(effect, 5430 + i);
        // The hidden six share the places of the visible four; nothing shows them.
        effect->move(home::X(home::kPresetColumnX[i % 4]), home::Y(home::kEffectPresetY));
        // For example button 5437 (i = 7) passes k = 3 to the hidden handler.
        if (i < 4)
            connect(effect, &QAbstractButton::clicked, this, [this, i] { OnEffectPreset(i); });
        else
            connect(effect, &QAbstractButton::clicked, this, [this, i] { OnHiddenEffectPreset(i - 4); });
        effect->setVisible(i < 4);
        m_effects[static_cast<std::size_t>(i)] = effect;
    }
    // Created hidden; a click only raises presetGroupsRequested.
    m_sysData = new CButtonST(this);
    SetCtrlId(m_sysData, 2091);
    m_sysData->move(home::X(home::kSysData.x()), home::Y(home::kSysData.y()));
    m_sysData->hide();
    connect(m_sysData, &QAbstractButton::clicked, this, &CVeltroDlg::OnSysData);
}

int CVeltroDlg::PageOfBlock(int id)
{
    // A linear search in which the first entry with a matching id decides the result.
    for (const BlockButton& b : kBlocks)
        if (b.id == id)
            return b.page;
    return -1;
}

void CVeltroDlg::SelectViewPage(int page)
{
    // Without a host the click does nothing.
    if (Host() != nullptr)
        Host()->SelectPage(page);
}

void CVeltroDlg::CallPresetGroup(int n)
{
    // Needs both a host and a live connection; otherwise the offline text for the current language
    // is shown.
    if (Host() != nullptr && Host()->IsConnected())
        Host()->RecallPreset(n);
    else
        MessageBox(this, m_strOffline);
}

void CVeltroDlg::OnEffectPreset(int k)
{
    // If k is out of range or there is no data, nothing happens, not even the offline message.
    if (k < 0 || k >= static_cast<int>(kEverydayEffectPresets.size()) || Data() == nullptr)
        return;
    const EverydayEffectPreset& preset = kEverydayEffectPresets[static_cast<std::size_t>(k)];
    // The mode is kept in the program even when no processor hears of it.
    Data()->GetEffectData(0)->SetMode(preset.mode);
    // Input C's copy of the mode is written before the connection check, so it keeps in step with
    // the effect data even offline.
    Data()->GetInData(kInputC)->SetEffectModeBytes(preset.mode);
    if (Host() != nullptr && Host()->IsConnected())
        Host()->SendCommandA4(preset.preset);
    else
        MessageBox(this, m_strOffline);
}

void CVeltroDlg::OnHiddenEffectPreset(int k)
{
    if (k < 0 || k >= 6 || Data() == nullptr)
        return;
    // Mode bytes 4-9 for k = 0-5.
    Data()->GetEffectData(0)->SetMode(static_cast<BYTE>(kHiddenFirstMode + k));
    // Offline the request is not queued.
    if (Host() != nullptr)
        Host()->SendCommandA4(kHiddenFirstPreset + k);
    // The confirmation is shown whether or not there is a host.
    MessageBox(this, QString::fromUtf8(kHiddenConfirm[k]));
}

void CVeltroDlg::OnSysData() { emit presetGroupsRequested(); }

void CVeltroDlg::LinkOutputEQ(int group, int destination, int flag)
{
    // Only flag 0 links anything, and nothing happens without a host.
    if (flag != 0 || Host() == nullptr)
        return;
    Host()->LinkOutputs(group, destination);
}

void CVeltroDlg::OnLanguage()
{
    // Language 0 is English; any other value selects Chinese.
    const bool english = g_nLanguage == 0;
    SetBlockBitmaps(english);
    SetKitButtons(english);
    // Cached so that the handlers' message boxes use the language chosen at the last switch.
    m_strOffline = LangText(kOfflineEnglish, kOfflineChinese);
}

void CVeltroDlg::SetBlockBitmaps(bool english)
{
    for (std::size_t i = 0; i < kBlocks.size(); ++i) {
        for (const BlockLook& look : kBlockLooks) {
            if (look.block != kBlocks[i].block)
                continue;
            const UINT normal = english ? look.en : look.cn;
            const UINT hover = english ? look.enHover : look.cnHover;
            // Each block gets the hover image as its pressed face as well.
            m_blocks[i]->SetBitmaps(normal, hover, hover);
        }
    }
}

void CVeltroDlg::SetKitButtons(bool english)
{
    // The bitmap ids run in sequence: quick-call i uses base + i for both its over face and its
    // away face.
    for (UINT i = 0; i < 4; ++i)
        SetUpKit(m_quickCalls[i], (english ? IDB_QUICK_CALL_EN_OVER : IDB_QUICK_CALL_CN_OVER) + i,
                 (english ? IDB_QUICK_CALL_EN_AWAY : IDB_QUICK_CALL_CN_AWAY) + i);
    // The hidden six continue the run of bitmaps past the visible four.
    for (UINT i = 0; i < 10; ++i)
        SetUpKit(m_effects[i], (english ? IDB_EFFECT_PRESET_EN_OVER : IDB_EFFECT_PRESET_CN_OVER) + i,
                 (english ? IDB_EFFECT_PRESET_EN_AWAY : IDB_EFFECT_PRESET_CN_AWAY) + i);
    SetUpKit(m_sysData, english ? IDB_SYS_DATA_EN_OVER : IDB_SYS_DATA_CN_OVER,
             english ? IDB_SYS_DATA_EN_AWAY : IDB_SYS_DATA_CN_AWAY);
}

int CVeltroDlg::BackgroundId() const
{
    // Chinese for any nonzero language, English for 0.
    return static_cast<int>(g_nLanguage != 0 ? IDB_HOME_BACKGROUND_CN : IDB_HOME_BACKGROUND_EN);
}

void CVeltroDlg::paintEvent(QPaintEvent* event)
{
    CLivePage::paintEvent(event);
    QPainter painter(this);
    // Drawn after the base paint, so the diagram lies on top of what the base painted.
    PaintHomeDiagram(painter, g_nLanguage == 0);
}
