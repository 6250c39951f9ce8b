/*
 * Builds the tab container: a tab control whose thirteen tabs map through kTabs onto seven shared
 * page widgets, a strip that only mirrors the program's effect, MIC and Music volumes, and a link
 * box for the paired outputs. Bind hands the data, this container's own selection and the host to
 * every page, and the first show runs OnInitDialog once to fill the tabs, size the pages and show
 * the start tab. Each tab switch goes through ShowPage, which swaps the shown page, writes the tab
 * and channel into the selection and sets the link box from g_eqLink. Ticking the box rewrites
 * g_eqLink and asks the host to copy the pair.
 */
#include "tabpages/VeltroDataDlg.h"

#include "controls/BitmapSlider.h"
#include "controls/ButtonRadio.h"
#include "controls/FontStatic.h"
#include "controls/XPButton.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/SystemTables.h"
#include "pages/EFFEQDlg.h"
#include "pages/PageHost.h"
#include "pages/VeltroInEQDlg.h"
#include "pages/VeltroOutEQDlg.h"
#include "platform/CtrlId.h"
#include "platform/DialogKeys.h"
#include "platform/Dlu.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "res/resource.h"
#include "tabpages/BlockStyle.h"
#include "tabpages/EnTabCtrl.h"
#include "tabpages/TabText.h"
#include "tabpages/VeltroDelayDlg.h"
#include "tabpages/VeltroEffectDlg.h"
#include "tabpages/VeltroGainAndDelayDlg.h"
#include "tabpages/VeltroGainDlg.h"
#include "tabpages/VeltroLimitDlg.h"
#include "tabpages/VeltroMIXDlg.h"

#include <QPainter>
#include <QPushButton>

namespace {

// Every DluX, DluY and DluRect call below converts with this font, so all dialog-unit geometry
// shares one scale.
constexpr DluFont kFont = DluFont::Other;

// Several tabs share one widget: Music and MIC both show the InEQ page and all six output tabs
// show the OutEQ page, told apart only by the channel ShowPage writes into the selection.
enum class TabPage { InEQ, Effect, EffEQ, Mix, GainDelay, Limit, OutEQ };

// What each tab shows. Channel kNoChannel leaves the selection's channel alone; the mix tab writes the
// container's mix output. Output: the output whose link box the tab shows (-1 none).
struct TabSpec
{
    TextPair text;
    TabPage page;
    int channel;
    int output;
};

// Distinct from kNoChannel (-1) and from every real channel index, so ShowPage can tell the three
// cases apart.
constexpr int kMixChannel = -2;

// Entry i is tab i. Tabs 7-12 are outputs 0-5 by channel; CEN and SUB carry output -1 because only
// outputs 0, 1, 4 and 5 belong to a link pair.
constexpr std::array<TabSpec, CVeltroDataDlg::kTabCount> kTabs = {{
    {{"Music", "音乐"}, TabPage::InEQ, 0, -1},
    {{"Effect", "效果"}, TabPage::Effect, 0, -1},
    // Every page reads its channel from the selection, so the effect EQ gets the one effect channel.
    {{"Effect EQ", "效果均衡"}, TabPage::EffEQ, 0, -1},
    {{"MIC", "麦克风"}, TabPage::InEQ, 2, -1},
    {{"MIX", "混合器"}, TabPage::Mix, kMixChannel, -1},
    {{" Gain&Delay ", " 增益&延时 "}, TabPage::GainDelay, CVeltroDataDlg::kNoChannel, -1},
    {{"Limiters", "限幅器"}, TabPage::Limit, CVeltroDataDlg::kNoChannel, -1},
    {{"M.L", "主左"}, TabPage::OutEQ, 0, 0},
    {{"M.R", "主右"}, TabPage::OutEQ, 1, 1},
    {{"CEN", "中置"}, TabPage::OutEQ, 2, -1},
    {{"SUB", "低音"}, TabPage::OutEQ, 3, -1},
    {{"S.L", "环左"}, TabPage::OutEQ, 4, 4},
    {{"S.R", "环右"}, TabPage::OutEQ, 5, 5},
}};

// The first output tab: from here on the link box's caption is cleared on tabs without a pair.
constexpr int kFirstOutputTab = 7;

// The pair an output belongs to, for the outputs with a link box.
struct LinkPair
{
    int left;
    int right;
    TextPair caption;
};
// The partner of an output in a pair is left + right - output, which OnLinkCheck relies on.
constexpr LinkPair kMainPair{0, 1, {"M.L M.R EQ balance", "主左主右均衡同步"}};
constexpr LinkPair kSurroundPair{4, 5, {"S.L S.R EQ balance", "环左环右均衡同步"}};

// Returns the static pair holding the output, e.g. 5 gives kSurroundPair; 2, 3, -1 or any other
// value gives nullptr, which the callers take as "no link box".
const LinkPair* PairOf(int output)
{
    if (output == kMainPair.left || output == kMainPair.right)
        return &kMainPair;
    if (output == kSurroundPair.left || output == kSurroundPair.right)
        return &kSurroundPair;
    return nullptr;
}

// The strip: label, slider, value static and mute button ids, with where the value comes from.
struct VolumeSpec
{
    TextPair label;
    int labelId, sliderId, valueId;
    // The label is placed 2 units below this and the value static 1 unit above it.
    int y; // dialog units
    // The volume's low byte and the mute flag from the program.
    std::pair<int, bool> (*read)(const CAudio_Data&);
};

// Effect channel 0's volume, masked to its low byte, with its mute flag.
std::pair<int, bool> EffectVolume(const CAudio_Data& d)
{
    const CAudio_EffectData* e = d.GetEffectData(0);
    return {e->GetEffectVolume() & 0xFF, e->IsMuted()};
}

// Input 1 carries the Music settings (input 0 is its twin); input 2 is the MIC.
template <int kInput>
std::pair<int, bool> InputVolume(const CAudio_Data& d)
{
    // Instantiated for inputs 1 and 2 only, by kVolumes.
    const CAudio_InData* in = d.GetInData(kInput);
    return {in->GetVolume() & 0xFF, in->IsMuted()};
}

// Rows top to bottom, 13 dialog units apart; each row's read function fills it in LoadVolumes.
constexpr std::array<VolumeSpec, 3> kVolumes = {{
    {{"Effect Vol", "效果音量"}, 2274, 2277, 2280, 298, EffectVolume},
    {{"MIC Vol", "麦克风音量"}, 2273, 2276, 2279, 311, InputVolume<2>},
    {{"Music Vol", "音乐音量"}, 2275, 2278, 2281, 324, InputVolume<1>},
}};

// Top of every strip slider's range, set in InitVolumeControls; the bottom is 0.
constexpr int kVolumeSliderMax = 50;

// Creates the widget with the given parent and tags it with its control id through SetCtrlId.
template <class W>
W* Make(QWidget* parent, int id)
{
    W* w = new W(parent);
    SetCtrlId(w, id);
    return w;
}

} // namespace

// The pages take m_tab as their parent, which works because m_tab is declared, and so initialized,
// before them. The delay and gain pages get no parent and live in their unique_ptrs.
CVeltroDataDlg::CVeltroDataDlg(QWidget* parent)
        : QDialog(parent), m_tab(Make<CEnTabCtrl>(this, 1159)),
          m_linkBox(new CButtonRadio(CButtonRadio::Kind::CheckBox, this)), m_copy(Make<QPushButton>(this, 2166)),
          m_copyLabel(Make<CFontStatic>(this, 2282)), m_pEffect(Make<CVeltroEffectDlg>(m_tab, 171)),
          m_pInEQ(Make<CVeltroInEQDlg>(m_tab, 153)), m_pMix(Make<CVeltroMIXDlg>(m_tab, 175)),
          m_pGainDelay(Make<CVeltroGainAndDelayDlg>(m_tab, 176)), m_pLimit(Make<CVeltroLimitDlg>(m_tab, 152)),
          m_pOutEQ(Make<CVeltroOutEQDlg>(m_tab, 173)), m_pEffEQ(Make<CEFFEQDlg>(m_tab, 338)),
          m_pDelay(std::make_unique<CVeltroDelayDlg>()), m_pGain(std::make_unique<CVeltroGainDlg>())
{
    // The link box is built with new rather than Make, so its id is set here.
    SetCtrlId(m_linkBox, 2283);
    setFixedSize(DluX(603, kFont), DluY(339, kFont));
    m_tab->setGeometry(DluRect(8, 5, 583, 290, kFont));
    // Label and slider are placed now; the value static is placed in InitVolumeControls, since its
    // x depends on the slider's width after its bitmaps are set.
    for (std::size_t i = 0; i < kVolumes.size(); ++i) {
        const VolumeSpec& spec = kVolumes[i];
        VolumeRow& row = m_volumes[i];
        row.label = Make<CFontStatic>(this, spec.labelId);
        row.label->setGeometry(DluRect(16, spec.y + 2, 44, 8, kFont));
        row.slider = Make<CBitmapSlider>(this, spec.sliderId);
        row.slider->move(DluX(64, kFont), DluY(spec.y, kFont));
        // The strip only shows the volumes; the bottom bar of the main view sets them.
        row.slider->setAttribute(Qt::WA_TransparentForMouseEvents);
        row.slider->setFocusPolicy(Qt::NoFocus);
        row.value = Make<CFontStatic>(this, spec.valueId);
        // The mute buttons keep a checked state for the strip; they have no place on it.
        row.mute = new CXPButton(this);
        row.mute->setVisible(false);
    }
    m_copyLabel->setGeometry(DluRect(343, 298, 106, 8, kFont));
    m_copy->setGeometry(DluRect(500, 296, 50, 14, kFont));
    m_copy->setAutoDefault(false);
    m_linkBox->setGeometry(DluRect(377, 312, 140, 10, kFont));
    m_linkBox->setFont(UiFont(16));
    m_linkBox->setFocusPolicy(Qt::NoFocus);
    // Every page starts hidden; only ShowPage shows one.
    for (CLivePage* page :
         {static_cast<CLivePage*>(m_pEffect), static_cast<CLivePage*>(m_pInEQ), static_cast<CLivePage*>(m_pMix),
          static_cast<CLivePage*>(m_pGainDelay), static_cast<CLivePage*>(m_pLimit), static_cast<CLivePage*>(m_pOutEQ),
          static_cast<CLivePage*>(m_pEffEQ)})
        page->hide();

    // The live output page's current output stays the live page's.
    m_pOutEQ->SetPublishesOutput(false);

    // Any tab selection change, whether from the user or from SetCurSel, goes through ShowPage.
    connect(m_tab, &CEnTabCtrl::selChanged, this, [this](int tab) { ShowPage(tab); });
    connect(m_copy, &QPushButton::clicked, this, &CVeltroDataDlg::OnCopy);
    connect(m_linkBox, &QAbstractButton::clicked, this, &CVeltroDataDlg::OnLinkCheck);
}

// Defined here so that the unique_ptr members are destroyed where CVeltroDelayDlg and
// CVeltroGainDlg are complete types, which the header's forward declarations alone don't give.
CVeltroDataDlg::~CVeltroDataDlg() = default;

// Pages shared by several tabs are bound once per tab, always with the same arguments. Because
// each page gets m_selection, it reads this container's tab and channel, not the live pages'
// selection.
void CVeltroDataDlg::Bind(CAudio_Data* data, IPageHost* host)
{
    m_pData = data;
    m_pHost = host;
    for (int tab = 0; tab < kTabCount; ++tab)
        PageOfTab(tab)->Bind(data, &m_selection, host);
    m_pDelay->Bind(data, &m_selection, host);
    m_pGain->Bind(data, &m_selection, host);
}

// Out-of-range tabs fall back to tab 0; e.g. 13 or -1 give 0.
void CVeltroDataDlg::SetStartTab(int tab) { m_nStartTab = tab >= 0 && tab < kTabCount ? tab : 0; }

// An output outside 0 to kOutputCount-1 falls back to output 0.
void CVeltroDataDlg::SetMixOutput(int output) { m_nMixOutput = output >= 0 && output < kOutputCount ? output : 0; }

// Maps through kTabs[tab].page. The nullptr after the switch is reached only if the enum holds a
// value outside its listed members.
CLivePage* CVeltroDataDlg::PageOfTab(int tab) const
{
    if (tab < 0 || tab >= kTabCount)
        return nullptr;
    switch (kTabs[static_cast<std::size_t>(tab)].page) {
    case TabPage::InEQ: return m_pInEQ;
    case TabPage::Effect: return m_pEffect;
    case TabPage::EffEQ: return m_pEffEQ;
    case TabPage::Mix: return m_pMix;
    case TabPage::GainDelay: return m_pGainDelay;
    case TabPage::Limit: return m_pLimit;
    case TabPage::OutEQ: return m_pOutEQ;
    }
    return nullptr;
}

// Runs on every show, but m_bInitDone lets OnInitDialog do its work only the first time.
void CVeltroDataDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CVeltroDataDlg::OnInitDialog()
{
    if (m_bInitDone)
        return;
    m_bInitDone = true;
    setWindowTitle(TabText("Sonavelt V6.4.0", "Sonavelt V6.4.0"));
    for (int tab = 0; tab < kTabCount; ++tab)
        m_tab->InsertItem(tab, TabText(kTabs[static_cast<std::size_t>(tab)].text));
    // Taken after the tabs are inserted, so the page area leaves room for the tab headers.
    const QRect pageRect = m_tab->PageRect();
    for (int tab = 0; tab < kTabCount; ++tab) {
        CLivePage* page = PageOfTab(tab);
        page->hide();
        page->setGeometry(pageRect);
        page->SetLanguage();
    }
    // ShowPage is called directly as well, so the start page is shown whether or not SetCurSel
    // signals.
    m_tab->SetCurSel(m_nStartTab);
    ShowPage(m_nStartTab);
    // The slider range 0-50 must be set before LoadVolumes moves the sliders.
    InitVolumeControls();
    LoadVolumes();
}

// The previous page is hidden first. When old and new tabs share a widget, it is hidden and then
// shown again after RefreshPage, which runs only after the selection holds the new tab and
// channel. E.g. tab 3 sets channel 2, tab 4 sets m_nMixOutput, and tab 5 keeps whatever channel
// the previous tab left.
void CVeltroDataDlg::ShowPage(int tab, int)
{
    if (tab < 0 || tab >= kTabCount)
        return;
    if (CLivePage* shown = PageOfTab(m_selection.nTab))
        shown->hide();
    m_selection.nTab = tab;
    const TabSpec& spec = kTabs[static_cast<std::size_t>(tab)];
    if (spec.channel == kMixChannel)
        m_selection.nChannel = m_nMixOutput;
    else if (spec.channel != kNoChannel)
        m_selection.nChannel = spec.channel;
    CLivePage* page = PageOfTab(tab);
    page->RefreshPage();
    page->show();

    // UpdateLinkCheck shows the box, but the next line then hides it unless the mode byte is 0. On
    // tabs without a pair, the caption is cleared only from tab 7 on, i.e. on CEN and SUB.
    if (spec.output >= 0) {
        UpdateLinkCheck(spec.output);
        m_linkBox->setVisible(g_sysSettings[kSysModeByte] == 0);
    } else {
        m_linkBox->hide();
        if (tab >= kFirstOutputTab)
            m_linkBox->setText(QString());
    }
    update();
}

// E.g. on the S.R tab with the pair linked, both g_eqLink[4] and g_eqLink[5] become 5, and
// m_nCurOutput becomes 5.
void CVeltroDataDlg::UpdateLinkCheck(int output)
{
    const LinkPair* pair = PairOf(output);
    if (pair == nullptr)
        return;
    m_linkBox->show();
    m_linkBox->setText(TabText(pair->caption));
    m_nCurOutput = output;
    auto& a = g_eqLink[static_cast<std::size_t>(pair->left)];
    auto& b = g_eqLink[static_cast<std::size_t>(pair->right)];
    if (OutputsLinked(pair->left, pair->right)) {
        // The output now shown leads the linked pair.
        a = b = output;
        m_linkBox->setChecked(true);
    } else {
        m_linkBox->setChecked(false);
    }
}

// The output comes from the current tab, so on tabs without a pair this does nothing. Partner
// example: output 4 gives 4 + 5 - 4 = 5, and output 1 gives 0 + 1 - 1 = 0. Unticking gives each
// entry back its own index, e.g. 0 and 1.
void CVeltroDataDlg::OnLinkCheck()
{
    const int output = kTabs[static_cast<std::size_t>(m_selection.nTab)].output;
    const LinkPair* pair = PairOf(output);
    if (pair == nullptr)
        return;
    auto& a = g_eqLink[static_cast<std::size_t>(pair->left)];
    auto& b = g_eqLink[static_cast<std::size_t>(pair->right)];
    if (m_linkBox->isChecked()) {
        a = b = output;
        // The output shown is copied into its partner, and the partner's block goes to the processor.
        if (m_pHost != nullptr)
            m_pHost->LinkOutputs(output, pair->left + pair->right - output);
    } else {
        a = pair->left;
        b = pair->right;
    }
}

// Asks the host to copy M.L into M.R. If the M.L tab is current, ShowPage re-runs so its page and
// link box are rebuilt from the data.
void CVeltroDataDlg::OnCopy()
{
    if (m_pHost != nullptr)
        m_pHost->LinkOutputs(kMainPair.left, kMainPair.right);
    if (m_selection.nTab == kFirstOutputTab)
        ShowPage(kFirstOutputTab);
    MessageBox2(this, "Copy", "复制");
}

// The slider bitmaps are set before the value static is placed, because its x is the slider's x
// plus its size hint width plus 12 pixels. The mute buttons get their faces even though they stay
// hidden.
void CVeltroDataDlg::InitVolumeControls()
{
    for (std::size_t i = 0; i < kVolumes.size(); ++i) {
        VolumeRow& row = m_volumes[i];
        StyleLabel(row.label, TabText(kVolumes[i].label));
        row.label->SetCentered(false);
        row.value->SetBackgroundColor(0xCBCBCB);
        row.value->SetFontStyle(QStringLiteral("Arial"), 16, 0x000000, 1);
        row.value->SetCentered(true);
        row.slider->SetChannelBitmaps(IDB_VOLUME_CHANNEL, IDB_VOLUME_CHANNEL_ACTIVE, false);
        row.slider->SetThumbBitmaps(IDB_VOLUME_THUMB, IDB_VOLUME_THUMB_ACTIVE, true);
        row.slider->SetRange(0, kVolumeSliderMax, false);
        row.slider->SetPos(0);
        row.slider->SetMargin(2, 3, 2, 0);
        // The value sits beside the slider, which keeps its picture's width.
        row.value->setGeometry(row.slider->x() + row.slider->sizeHint().width() + 12, DluY(kVolumes[i].y - 1, kFont),
                               DluX(30, kFont), DluY(11, kFont));
        SetFaces(row.mute, IDB_MUTE_OFF, IDB_MUTE_OFF, IDB_MUTE_ON, IDB_MUTE_ON);
    }
    StyleLabel(m_copyLabel, TabText("M.L EQ Copyto M.R EQ ---->", "主左均衡复制到主右均衡 ---->"));
    m_copy->setText(TabText("Copy", "复制"));
    // Nothing shows the copy pair again: the link box does the same job.
    m_copyLabel->hide();
    m_copy->hide();
}

// Does nothing before Bind. A muted row shows 0 whatever its volume: a volume of 30 shows 0 while
// muted and 30 when not.
void CVeltroDataDlg::LoadVolumes()
{
    if (m_pData == nullptr)
        return;
    for (std::size_t i = 0; i < kVolumes.size(); ++i) {
        VolumeRow& row = m_volumes[i];
        const auto [volume, muted] = kVolumes[i].read(*m_pData);
        row.shown = muted ? 0 : volume;
        row.mute->SetChecked(muted);
        row.slider->SetPos(row.shown);
        row.value->SetText(QString::number(row.shown));
    }
}

// Rows outside 0-2 give 0.
int CVeltroDataDlg::ShownVolume(int row) const
{
    return row >= 0 && row < 3 ? m_volumes[static_cast<std::size_t>(row)].shown : 0;
}

// Rows outside 0-2 give false.
bool CVeltroDataDlg::IsMuteChecked(int row) const
{
    return row >= 0 && row < 3 && m_volumes[static_cast<std::size_t>(row)].mute->IsChecked();
}

// An ignored key event goes on to the parent widget.
void CVeltroDataDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape only take the focus (committing a value being typed); no key closes the container.
    if (!TakeDialogKey(this, event))
        event->ignore();
}

// Fills the whole dialog with the face colour; child widgets paint over it.
void CVeltroDataDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FromColorRef(kDialogFace));
}
