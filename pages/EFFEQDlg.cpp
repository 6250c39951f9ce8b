#include "pages/EFFEQDlg.h"

#include "platform/Language.h"

CEFFEQDlg::CEFFEQDlg(QWidget* parent) : CLivePage(parent), m_nLanguage(g_nLanguage)
{
    setObjectName(QStringLiteral("id338"));
}

void CEFFEQDlg::RefreshPage()
{
    update();
    emit pageRefreshed();
}

int CEFFEQDlg::BackgroundId() const { return m_nLanguage != 0 ? 374 : 373; }
