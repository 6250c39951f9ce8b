/*
 * Builds the main view and keeps its controls in step with the model, the language and the link.
 * The constructor only creates, places and wires the controls from the position tables.
 * OnInitialUpdate must run next: it takes the document's model, creates the busy notice and the
 * four page dialogs, applies the language and opens the link and the device requests. Only after
 * that does it publish itself through the three global pointers. Twelve page buttons share the
 * four dialogs: SelectPage hides one dialog, sets the current page and channel in g_curPage,
 * refreshes the page and then shows it.
 */
#include "app/AudioView.h"

#include "model/AudioDoc.h"
#include "app/DisplayDlg.h"
#include "app/ModeRules.h"
#include "app/PageFrame.h"
#include "app/StartupProbe.h"
#include "app/VolumeBars.h"
#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/FontStatic.h"
#include "link/Command.h"
#include "link/DeviceRequests.h"
#include "link/LinkControl.h"
#include "link/UsbLink.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "model/SystemTables.h"
#include "pages/EFFEQDlg.h"
#include "pages/VeltroDlg.h"
#include "pages/VeltroInEQDlg.h"
#include "pages/VeltroOutEQDlg.h"
#include "platform/Color.h"
#include "platform/CtrlId.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "res/resource.h"

#include <QPainter>
#include <QTimer>

#include <utility>

// All three are set together at the end of OnInitialUpdate, and the destructor clears them only
// when this view is the one published.
CAudioView* g_pView = nullptr;
CAudioView* g_pUsbView = nullptr;
CAudioView* g_pUsbNotifyView = nullptr;

namespace {

// Page index 0-11 to control id; OnPageButton subtracts IDC_PAGE_FIRST to get the index back.
constexpr int PageButton(int page) { return IDC_PAGE_FIRST + page; }

// The 27 bitmap buttons, in the view's member order.
constexpr std::array<int, 27> kButtonIds = {
    IDC_MUSIC_UP,    IDC_MUSIC_DOWN, IDC_MIC_UP,     IDC_MIC_DOWN,   IDC_EFFECT_UP, IDC_EFFECT_DOWN,    PageButton(7),
    PageButton(9),   PageButton(8),  PageButton(11), PageButton(10), PageButton(1), PageButton(5),      PageButton(4),
    PageButton(3),   PageButton(0),  PageButton(2),  PageButton(6),  IDC_HELP,      IDC_SETTINGS,       IDC_PRESET_SAVE,
    IDC_PRESET_CALL, IDC_CONNECT,    IDC_IMPORT,     IDC_FBX,        IDC_EXPORT,    IDC_LINK_INDICATOR,
};

// Where the controls sit on the view (the background is 1000 x 670); buttons take their bitmap's size.
struct Place
{
    int id;
    int x;
    int y;
};
// Pixel positions on the view; the combo boxes and the page buttons are placed separately.
constexpr Place kTopBar[] = {
    {IDC_LINK_INDICATOR, 16, 13}, {IDC_CONNECT, 42, 9},      {IDC_FBX, 416, 9},
    {IDC_PRESET_CALL, 500, 9},    {IDC_PRESET_SAVE, 580, 9}, {IDC_IMPORT, 660, 9},
    {IDC_EXPORT, 740, 9},         {IDC_SETTINGS, 820, 9},    {IDC_HELP, 900, 9},
};
constexpr Place kSourceCombo = {IDC_SOURCE_COMBO, 136, 11};
constexpr Place kHdmiCombo = {IDC_HDMI_COMBO, 274, 11};
// Page buttons sit in one row: page n at x = 16 + 81n, so page 11 is at x 907, all at y 48.
constexpr int kPageButtonsX = 16;
constexpr int kPageButtonsY = 48;
constexpr int kPageButtonStep = 81;
const QRect kTabRect(11, 80, 980, 554); // the pages fill its 978 x 552 client area

constexpr int kVolumeY = 645;
// Each bar's caption is drawn by paintEvent in the first 52 pixels from the bar's x; the down
// button starts after 56.
constexpr int kVolumeCaptionWidth = 56;
constexpr int kVolumeValueWidth = 40;
constexpr int kVolumeValueHeight = 20;

// The linkable output pairs and the looks of their left button.
struct LinkPair
{
    int left; // output index of the left button's page - 4
    int right;
    UINT linkedEn;
    UINT linkedEnSelected;
    UINT linkedCn;
    UINT linkedCnSelected;
};
// Output pairs 0/1, 4/5 and 6/7 belong to page buttons 4/5, 8/9 and 10/11.
constexpr LinkPair kLinkPairs[] = {
    {0, 1, IDB_LINKED_MAIN_EN, IDB_LINKED_MAIN_EN_SELECTED, IDB_LINKED_MAIN_CN, IDB_LINKED_MAIN_CN_SELECTED},
    {4, 5, IDB_LINKED_SURR_EN, IDB_LINKED_SURR_EN_SELECTED, IDB_LINKED_SURR_CN, IDB_LINKED_SURR_CN_SELECTED},
    {6, 7, IDB_LINKED_SURRB_EN, IDB_LINKED_SURRB_EN_SELECTED, IDB_LINKED_SURRB_CN, IDB_LINKED_SURRB_CN_SELECTED},
};

// Top-bar buttons and their looks (normal; hover and pressed) per language.
struct TopButton
{
    int id;
    UINT en;
    UINT enHover;
    UINT cn;
    UINT cnHover;
};
// The hover bitmap is also used as the pressed look.
constexpr TopButton kTopButtons[] = {
    {IDC_PRESET_SAVE, IDB_SAVE_EN, IDB_SAVE_EN_HOVER, IDB_SAVE_CN, IDB_SAVE_CN_HOVER},
    {IDC_PRESET_CALL, IDB_CALL_EN, IDB_CALL_EN_HOVER, IDB_CALL_CN, IDB_CALL_CN_HOVER},
    {IDC_IMPORT, IDB_IMPORT_EN, IDB_IMPORT_EN_HOVER, IDB_IMPORT_CN, IDB_IMPORT_CN_HOVER},
    {IDC_EXPORT, IDB_EXPORT_EN, IDB_EXPORT_EN_HOVER, IDB_EXPORT_CN, IDB_EXPORT_CN_HOVER},
    {IDC_SETTINGS, IDB_SETTINGS_EN, IDB_SETTINGS_EN_HOVER, IDB_SETTINGS_CN, IDB_SETTINGS_CN_HOVER},
    {IDC_HELP, IDB_HELP_EN, IDB_HELP_EN_HOVER, IDB_HELP_CN, IDB_HELP_CN_HOVER},
};

// A page button's own look and its selected look in one of the two languages.
std::pair<UINT, UINT> PageBitmaps(int page, bool english)
{
    // The twelve page bitmaps of each language and state must have consecutive ids; page 3 in
    // English is IDB_PAGE_EN + 3.
    const UINT offset = static_cast<UINT>(page);
    if (english)
        return {IDB_PAGE_EN + offset, IDB_PAGE_EN_SELECTED + offset};
    return {IDB_PAGE_CN + offset, IDB_PAGE_CN_SELECTED + offset};
}

// Page buttons look the same whether hovered or pressed.
void SetPageLook(CBitButton* button, UINT normal, UINT selected)
{
    button->SetBitmaps(normal, normal, normal, selected, selected, selected);
}

// The index in these lists is the source value stored in m_bySource; ApplyLanguage clamps indexes
// to 0-3, so both lists must keep four entries in the same order.
const char* const kSourcesEnglish[] = {"VOD", "BGM", "Optical/Coaxial", "HDMI"};
const char* const kSourcesChinese[] = {"VOD", "BGM", "光纤/同轴", "HDMI"};

} // namespace

CAudioView::CAudioView(CAudioDoc* document, QWidget* parent) : QWidget(parent), m_pDocument(document)
{
    SetCtrlId(this, 101);
    CreateControls();
    ConnectBars();
}

// The busy notice is ended with its own Destroy.
CAudioView::~CAudioView()
{
    if (m_pDisplay != nullptr)
        m_pDisplay->Destroy();
    // A view that never ran OnInitialUpdate is not published, so it leaves the pointers alone.
    if (g_pView == this)
        g_pView = g_pUsbView = g_pUsbNotifyView = nullptr;
}

void CAudioView::CreateControls()
{
    m_tab = new CPageFrame(this);
    SetCtrlId(m_tab, IDC_TAB_FRAME);
    m_tab->setGeometry(kTabRect);

    m_cbSource = new CComBoxBtn(this);
    SetCtrlId(m_cbSource, kSourceCombo.id);
    m_cbSource->move(kSourceCombo.x, kSourceCombo.y);
    m_cbHdmi = new CComBoxBtn(this);
    SetCtrlId(m_cbHdmi, kHdmiCombo.id);
    m_cbHdmi->move(kHdmiCombo.x, kHdmiCombo.y);

    // Buttons are created in kButtonIds order, which lets Button(id) map an id to its slot.
    for (std::size_t i = 0; i < kButtonIds.size(); ++i) {
        m_buttons[i] = new CBitButton(this);
        SetCtrlId(m_buttons[i], kButtonIds[i]);
    }
    for (const Place& p : kTopBar)
        Button(p.id)->move(p.x, p.y);
    for (int page = 0; page < kPageCount; ++page) {
        CBitButton* button = Button(PageButton(page));
        button->move(kPageButtonsX + page * kPageButtonStep, kPageButtonsY);
        // Each page button passes its control id; OnPageButton turns it back into the page.
        connect(button, &QAbstractButton::clicked, this, [this, page] { OnPageButton(PageButton(page)); });
    }

    // Example for a bar at x = 0: down button at 56, slider at 78, up button at 249 and value
    // label at 273, all on row 645.
    for (std::size_t bar = 0; bar < std::size(kVolumeBars); ++bar) {
        const VolumeBar& b = kVolumeBars[bar];
        int x = b.x + kVolumeCaptionWidth;
        Button(b.down)->move(x, kVolumeY);
        x += 22;
        m_sliders[bar] = new CBitmapSlider(this);
        SetCtrlId(m_sliders[bar], b.slider);
        m_sliders[bar]->move(x, kVolumeY);
        x += 171;
        Button(b.up)->move(x, kVolumeY);
        x += 24;
        m_values[bar] = new CFontStatic(this);
        SetCtrlId(m_values[bar], b.value);
        m_values[bar]->setGeometry(x, kVolumeY - 2, kVolumeValueWidth, kVolumeValueHeight);
    }
}

// Linear search of the 27 ids; an id outside kButtonIds, such as a combo's, gives nullptr.
CBitButton* CAudioView::Button(int id) const
{
    for (std::size_t i = 0; i < kButtonIds.size(); ++i) {
        if (kButtonIds[i] == id)
            return m_buttons[i];
    }
    return nullptr;
}

void CAudioView::OnInitialUpdate()
{
    m_nConnected = 0;
    m_nBusy = 1;
    // The pages are bound to this same model in InitControls, so it must be set first.
    m_pAudioData = &m_pDocument->GetData();
    m_pAudioData->ResetOutputLinks();

    // ApplyLanguage calls the busy notice, so it must exist before that.
    m_pDisplay = new CDisplayDlg(this);

    FindHelpFiles();

    // InitControls creates the page dialogs that ApplyLanguage, SelectPage and RefreshCurrentPage
    // use.
    InitControls();
    ApplyLanguage();
    SelectPage(0);
    UpdateFbxButton();
    RefreshCurrentPage();
    UpdateVolumeDisplay();

    // The device requests chain onto the link control, so InitRequests follows InitLink.
    InitLink();
    InitRequests();
    Button(IDC_EFFECT_DOWN)->setFocus();
    // Published last, so dialogs and pages reach the view only once it is fully built.
    g_pView = g_pUsbView = g_pUsbNotifyView = this;
}

void CAudioView::InitControls()
{
    // The indicator stays disabled and only shows the link state through its disabled bitmaps;
    // UpdateConnectButtons checks it.
    CBitButton* indicator = Button(IDC_LINK_INDICATOR);
    indicator->SetDisabledBitmaps(IDB_LINK_OFF, IDB_LINK_ON);
    indicator->setEnabled(false);

    for (CComBoxBtn* combo : {m_cbSource, m_cbHdmi}) {
        combo->SetBitmaps(IDB_COMBO_NORMAL, IDB_COMBO_HOVER);
        combo->CreateDropList(this, combo == m_cbSource ? IDC_SOURCE_NOTIFY : IDC_HDMI_NOTIFY);
        combo->SetHoverFocus(true);
        combo->SetTextColors(0x000000, 0x000000);
    }
    // The old HDMI selection is read before the list is refilled; no selection (-1) becomes 0.
    const int hdmi = m_cbHdmi->GetCurSel();
    m_byHdmi = static_cast<BYTE>(hdmi < 0 ? 0 : hdmi);
    m_cbHdmi->ResetContent();
    for (const char* text : {"HDMI 1", "HDMI 2", "HDMI 3", "HDMI 4"})
        m_cbHdmi->AddString(QString::fromLatin1(text));
    m_cbHdmi->SetCurSel(0);

    for (CFontStatic* value : m_values) {
        value->SetBackgroundColor(0xCBCBCB);
        value->SetFontStyle(QString(), 16, 0x000000, 1);
        value->SetCentered(true);
    }

    for (CBitmapSlider* slider : m_sliders) {
        slider->SetChannelBitmaps(IDB_VOLUME_CHANNEL, IDB_VOLUME_CHANNEL_ACTIVE, false, kKeyFromPixel);
        slider->SetThumbBitmaps(IDB_VOLUME_THUMB, IDB_VOLUME_THUMB_ACTIVE, true, kKeyFromPixel);
        // The range 0-50 matches the volume maxima that start-up puts in g_sysSettings.
        slider->SetRange(0, 50, false);
        slider->SetPos(0);
        slider->SetMargin(0, 0, 0, 0);
    }

    for (const VolumeBar& b : kVolumeBars) {
        Button(b.down)->SetBitmaps(IDB_VOLUME_DOWN, IDB_VOLUME_DOWN_HOVER, IDB_VOLUME_DOWN_HOVER);
        Button(b.up)->SetBitmaps(IDB_VOLUME_UP, IDB_VOLUME_UP_HOVER, IDB_VOLUME_UP_HOVER);
    }

    m_tab->update();

    m_pHome = new CVeltroDlg(m_tab);
    m_pInput = new CVeltroInEQDlg(m_tab);
    m_pEffect = new CEFFEQDlg(m_tab);
    m_pOutput = new CVeltroOutEQDlg(m_tab);
    // The home page's request opens the preset groups in mode 0, the call mode.
    connect(m_pHome, &CVeltroDlg::presetGroupsRequested, this, [this] { RunPresetGroups(0); });

    // Page 0 is set and checked directly, because SelectPage ignores a page equal to the current
    // one.
    g_curPage.nPage = 0;
    Button(PageButton(0))->SetChecked(true);
    const QRect client = m_tab->ClientRect();
    // Every page shares the model and g_curPage and fills the frame's client area; only the home
    // page starts visible.
    for (CLivePage* page : Pages()) {
        page->Bind(m_pAudioData, &g_curPage, this);
        page->setGeometry(client);
        page->setVisible(page == m_pHome);
    }
}

std::array<CLivePage*, 4> CAudioView::Pages() const { return {m_pHome, m_pInput, m_pEffect, m_pOutput}; }

// Page 0 is the home page, 1 and 3 the input page, 2 the effect page, and 4-11 (or any other
// value) the output page.
CLivePage* CAudioView::PageDialog(int page) const
{
    if (page == 0)
        return m_pHome;
    if (page == 1 || page == 3)
        return m_pInput;
    if (page == 2)
        return m_pEffect;
    return m_pOutput;
}

void CAudioView::SelectPage(int page)
{
    // An out-of-range page, or the page already shown, changes nothing.
    if (page < 0 || page >= kPageCount || page == g_curPage.nPage)
        return;
    // When the old and new pages share a dialog (4 to 5, say), it is hidden here and shown again
    // at the end.
    PageDialog(g_curPage.nPage)->hide();
    Button(PageButton(g_curPage.nPage))->SetChecked(false);
    g_curPage.nPage = page;
    Button(PageButton(page))->SetChecked(true);
    // The channel follows the page: 1 gives 0, 3 gives 2, 2 gives 0 and 4-11 give page - 4 (page 9
    // gives 5); page 0 keeps the channel.
    if (page == 1 || page == 3)
        g_curPage.nChannel = page == 1 ? 0 : 2;
    else if (page == 2)
        g_curPage.nChannel = 0;
    else if (page >= 4)
        g_curPage.nChannel = page - 4;
    // The page is refreshed before it is shown, so it opens with the new channel's values.
    RefreshCurrentPage();
    PageDialog(page)->show();
}

void CAudioView::RefreshCurrentPage() { PageDialog(g_curPage.nPage)->RefreshPage(); }

bool CAudioView::IsPageAllowed(int page)
{
    // No rule for the mode byte, or a rule that does not refuse the page, allows it; otherwise the
    // rule's two texts are shown and the page stays.
    const ModeRule* rule = ModeRuleOf(g_sysSettings[kSysModeByte]);
    if (rule == nullptr || !rule->Refuses(page))
        return true;
    MessageBox2(this, rule->english, rule->chinese);
    return false;
}

void CAudioView::OnPageButton(int id)
{
    const int page = id - IDC_PAGE_FIRST;
    if (page < 0 || page >= kPageCount)
        return;
    // Pages 0 and 1 are never checked against the mode rule.
    if (page <= 1 || IsPageAllowed(page))
        SelectPage(page);
}

void CAudioView::ApplyLanguage()
{
    const bool english = g_nLanguage == 0;
    // Only languages 0 and 1 change bitmaps, texts and the busy notice; the link buttons and the
    // pages are updated for any value.
    if (english || g_nLanguage == 1) {
        CBitButton* connectButton = Button(IDC_CONNECT);
        if (english)
            connectButton->SetBitmaps(IDB_CONNECT_EN, IDB_CONNECT_EN_HOVER, IDB_CONNECT_EN_HOVER, IDB_DISCONNECT_EN,
                                      IDB_DISCONNECT_EN_HOVER, IDB_DISCONNECT_EN_HOVER);
        else
            connectButton->SetBitmaps(IDB_CONNECT_CN, IDB_CONNECT_CN_HOVER, IDB_CONNECT_CN_HOVER, IDB_DISCONNECT_CN,
                                      IDB_DISCONNECT_CN_HOVER, IDB_DISCONNECT_CN_HOVER);

        // The list is refilled in the new language; an index that names no source (or none) becomes VOD.
        int index = m_cbSource->GetCurSel();
        if (index < 0 || index >= 4)
            index = 0;
        m_bySource = static_cast<BYTE>(index);
        m_cbSource->ResetContent();
        for (const char* text : english ? kSourcesEnglish : kSourcesChinese)
            m_cbSource->AddString(QString::fromUtf8(text));
        m_cbSource->SetCurSel(index);

        for (const TopButton& b : kTopButtons) {
            const UINT normal = english ? b.en : b.cn;
            const UINT hover = english ? b.enHover : b.cnHover;
            Button(b.id)->SetBitmaps(normal, hover, hover);
        }

        // Plain page looks come first, because UpdateLinkButtons then replaces the left button's
        // look of each linked pair.
        for (int page = 0; page < kPageCount; ++page) {
            const auto [normal, selected] = PageBitmaps(page, english);
            SetPageLook(Button(PageButton(page)), normal, selected);
        }

        if (english)
            m_pDisplay->SetEnglishText();
        else
            m_pDisplay->SetChineseText();
    }
    UpdateLinkButtons();
    for (CLivePage* page : Pages())
        page->SetLanguage();
    update();
    // Before the first paint, paintEvent starts the preparation itself; after it, pages are
    // prepared again for the new language.
    if (m_bPainted)
        PreparePagesSoon();
}

void CAudioView::PreparePagesSoon()
{
    // A zero-delay shot runs after the events already waiting; with the view as context, it is
    // dropped if the view goes first.
    QTimer::singleShot(0, this, [this] {
        for (CLivePage* page : Pages())
            page->Prepare();
    });
}

void CAudioView::UpdateLinkButtons()
{
    const bool english = g_nLanguage == 0;
    const bool chinese = g_nLanguage == 1;
    // Example for pair 4/5: when linked, page button 8 shows the surround linked bitmap and page
    // button 9 is disabled.
    for (const LinkPair& pair : kLinkPairs) {
        const bool linked = OutputsLinked(pair.left, pair.right);
        const int leftPage = 4 + pair.left;
        CBitButton* left = Button(PageButton(leftPage));
        CBitButton* right = Button(PageButton(4 + pair.right));
        if (english || chinese) {
            auto [normal, selected] = PageBitmaps(leftPage, english);
            if (linked) {
                normal = english ? pair.linkedEn : pair.linkedCn;
                selected = english ? pair.linkedEnSelected : pair.linkedCnSelected;
            }
            SetPageLook(left, normal, selected);
        }
        // The right button is enabled or disabled whatever the language.
        right->setEnabled(!linked);
        left->RedrawWithParent();
        right->RedrawWithParent();
    }
}

void CAudioView::UpdateConnectButtons()
{
    // The connect button and the indicator are checked only when m_nConnected is 1.
    const bool connected = m_nConnected == 1;
    Button(IDC_CONNECT)->SetChecked(connected);
    Button(IDC_LINK_INDICATOR)->SetChecked(connected);
}

void CAudioView::OnLanguageChinese()
{
    // Only the global and the home page change here; the rest of the view follows only when
    // ApplyLanguage runs.
    g_nLanguage = 1;
    m_pHome->SetLanguage();
}

void CAudioView::OnLanguageEnglish()
{
    g_nLanguage = 0;
    m_pHome->SetLanguage();
}

void CAudioView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Language 1 gets the Chinese background; any other value gets the English one.
    const UINT background = g_nLanguage == 1 ? IDB_VIEW_BACKGROUND_CN : IDB_VIEW_BACKGROUND_EN;
    DrawBitmap(painter, QPoint(0, 0), background);
    // The background is painted plainly; the volume captions are drawn here in the language in force.
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Each caption is right-aligned in a 52-pixel box ending 4 pixels before its bar's down
    // button.
    for (const VolumeBar& b : kVolumeBars)
        painter.drawText(QRect(b.x, kVolumeY - 2, kVolumeCaptionWidth - 4, kVolumeValueHeight),
                         Qt::AlignRight | Qt::AlignVCenter, LangText(b.english, b.chinese));
    // The first paint alone notes the start-up probe and starts preparing the pages.
    if (!m_bPainted) {
        m_bPainted = true;
        NoteFirstPaint();
        PreparePagesSoon();
    }
}
