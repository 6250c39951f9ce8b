#include "pages/VeltroInEQDlg.h"

#include "model/DataDefine.h"
#include "platform/Language.h"

CVeltroInEQDlg::CVeltroInEQDlg(QWidget* parent) : CLivePage(parent) { setObjectName(QStringLiteral("id153")); }

void CVeltroInEQDlg::RefreshPage()
{
    update();
    emit pageRefreshed();
}

void CVeltroInEQDlg::SetChineseTexts() { update(); }

void CVeltroInEQDlg::SetEnglishTexts() { update(); }

int CVeltroInEQDlg::BackgroundId() const
{
    const bool mic = m_pCurPage != nullptr && m_pCurPage->nChannel != 0;
    if (g_nLanguage != 0)
        return mic ? 372 : 370;
    return mic ? 371 : 369;
}
