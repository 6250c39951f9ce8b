#include "app/AudioView.h"

#include "app/AppDocument.h"
#include "app/DisplayDlg.h"
#include "app/StartupProbe.h"
#include "model/Audio_Data.h"
#include "model/DataDefine.h"
#include "model/SystemTables.h"
#include "pages/EFFEQDlg.h"
#include "pages/VeltroDlg.h"
#include "pages/VeltroInEQDlg.h"
#include "pages/VeltroOutEQDlg.h"
#include "platform/Color.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"

#include <QPainter>

CAudioView* g_pView = nullptr;
CAudioView* g_pUsbView = nullptr;
CAudioView* g_pUsbNotifyView = nullptr;

namespace {
constexpr int kFirstPageButton = 7380;
constexpr int kPageCount = 12;
const QRect kTabRect(10, 84, 980, 556);
} // namespace

CAudioView::CAudioView(CAppDocument* document, QWidget* parent) : QWidget(parent), m_pDocument(document)
{
    setObjectName(QStringLiteral("id101"));
    m_tab = new QWidget(this);
    m_tab->setObjectName(QStringLiteral("id2370"));
    m_tab->setGeometry(kTabRect);
}

CAudioView::~CAudioView()
{
    if (g_pView == this)
        g_pView = g_pUsbView = g_pUsbNotifyView = nullptr;
}

void CAudioView::OnInitialUpdate()
{
    m_nConnected = 0;
    m_nBusy = 1;
    m_pAudioData = m_pDocument->GetAudioData();
    m_pAudioData->ResetOutputLinks();

    m_pDisplay = new CDisplayDlg(this);
    InitControls();
    ApplyLanguage();
    SelectPage(0);
    UpdateFbxButton();
    RefreshCurrentPage();
    UpdateVolumeDisplay();

    g_pView = g_pUsbView = g_pUsbNotifyView = this;
}

void CAudioView::InitControls()
{
    m_pHome = new CVeltroDlg(m_tab);
    m_pInput = new CVeltroInEQDlg(m_tab);
    m_pEffect = new CEFFEQDlg(m_tab);
    m_pOutput = new CVeltroOutEQDlg(m_tab);

    g_curPage.nPage = 0;
    m_pHome->m_pView = this;
    const QRect client(QPoint(0, 0), m_tab->size());
    for (QWidget* page : {static_cast<QWidget*>(m_pHome), static_cast<QWidget*>(m_pInput),
                          static_cast<QWidget*>(m_pEffect), static_cast<QWidget*>(m_pOutput)})
    {
        page->setGeometry(client);
        page->setVisible(page == m_pHome);
    }
}

QWidget* CAudioView::PageDialog(int page) const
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
    if (page < 0 || page >= kPageCount || page == g_curPage.nPage)
        return;
    PageDialog(g_curPage.nPage)->hide();
    g_curPage.nPage = page;
    if (page == 0)
    {
        m_pHome->m_pView = this;
        m_pHome->RefreshPage();
    }
    else if (page == 1 || page == 3)
    {
        m_pInput->m_pAudioData = m_pAudioData;
        g_curPage.nChannel = page == 1 ? 0 : 2;
        m_pInput->m_pCurPage = &g_curPage;
        m_pInput->RefreshPage();
    }
    else if (page == 2)
    {
        m_pEffect->m_pAudioData = m_pAudioData;
        g_curPage.nChannel = 0;
        m_pEffect->m_pCurPage = &g_curPage;
        m_pEffect->RefreshPage();
    }
    else
    {
        m_pOutput->m_pAudioData = m_pAudioData;
        g_curPage.nChannel = page - 4;
        m_pOutput->m_pCurPage = &g_curPage;
        m_pOutput->RefreshPage();
    }
    PageDialog(page)->show();
}

void CAudioView::RefreshCurrentPage()
{
    const int page = g_curPage.nPage;
    if (page == 0)
    {
        m_pHome->m_pView = this;
        m_pHome->RefreshPage();
    }
    else if (page == 1 || page == 3)
        m_pInput->RefreshPage();
    else if (page == 2)
        m_pEffect->RefreshPage();
    else
        m_pOutput->RefreshPage();
}

bool CAudioView::IsPageAllowed(int page)
{
    // The Chinese names of the modes are shown to Chinese users, their English twins to English users.
    struct Rule
    {
        int firstRefused;
        int lastRefused;
        const char* english;
        const char* chinese;
    };
    static constexpr Rule rules[] = {
        {0, -1, "", ""},                               // 0 Sing
        {2, 3, "Dance mode", "热舞模式"},              // 1 Dance: no effect or MIC page
        {2, 3, "Cinema mode", "影院模式"},             // 2 Cinema
        {4, 11, "Dance auto  mode", "热舞自动模式"},   // 3 Dance auto: no output page
        {4, 11, "Cinema auto  mode", "影院自动模式"},  // 4 Cinema auto
    };
    const int mode = g_sysSettings[kSysModeByte];
    if (mode < 1 || mode > 4)
        return true;
    const Rule& rule = rules[mode];
    if (page < rule.firstRefused || page > rule.lastRefused)
        return true;
    MessageBox2(this, rule.english, rule.chinese);
    return false;
}

void CAudioView::OnPageButton(int id)
{
    const int page = id - kFirstPageButton;
    if (page < 0 || page >= kPageCount)
        return;
    if (page <= 1 || IsPageAllowed(page))
        SelectPage(page);
}

void CAudioView::ApplyLanguage()
{
    if (m_pDisplay != nullptr)
        g_nLanguage == 0 ? m_pDisplay->SetEnglishText() : m_pDisplay->SetChineseText();
    if (m_pInput != nullptr)
        g_nLanguage == 0 ? m_pInput->SetEnglishTexts() : m_pInput->SetChineseTexts();
    UpdateLinkButtons();
    if (m_pHome != nullptr)
        m_pHome->SetLanguage();
    if (m_pOutput != nullptr)
        m_pOutput->SetLanguage();
    update();
}

void CAudioView::UpdateLinkButtons() {}

void CAudioView::UpdateConnectButtons() {}

void CAudioView::UpdateFbxButton() {}

void CAudioView::UpdateVolumeDisplay() {}

void CAudioView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 1000, 670), FromColorRef(0xF5ECE5));
    if (!m_bPainted)
    {
        m_bPainted = true;
        NoteFirstPaint();
    }
}
