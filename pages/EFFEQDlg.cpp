#include "pages/EFFEQDlg.h"

#include "platform/CtrlId.h"
#include "platform/Language.h"
#include "res/resource.h"

CEFFEQDlg::CEFFEQDlg(QWidget* parent) : CLivePage(parent), m_nLanguage(g_nLanguage)
{
    SetCtrlId(this, 338);
}

int CEFFEQDlg::BackgroundId() const { return static_cast<int>(m_nLanguage != 0 ? IDB_EFFECT_BACKGROUND_CN : IDB_EFFECT_BACKGROUND_EN); }
