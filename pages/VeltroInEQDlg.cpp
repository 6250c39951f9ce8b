#include "pages/VeltroInEQDlg.h"

#include "model/DataDefine.h"
#include "platform/CtrlId.h"
#include "platform/Language.h"
#include "res/resource.h"

CVeltroInEQDlg::CVeltroInEQDlg(QWidget* parent) : CLivePage(parent) { SetCtrlId(this, 153); }

void CVeltroInEQDlg::OnLanguage()
{
    if (g_nLanguage == 0)
        SetEnglishTexts();
    else
        SetChineseTexts();
}

void CVeltroInEQDlg::SetChineseTexts() { update(); }

void CVeltroInEQDlg::SetEnglishTexts() { update(); }

int CVeltroInEQDlg::BackgroundId() const
{
    const bool mic = Channel() != 0;
    if (g_nLanguage != 0)
        return static_cast<int>(mic ? IDB_MIC_BACKGROUND_CN : IDB_MUSIC_BACKGROUND_CN);
    return static_cast<int>(mic ? IDB_MIC_BACKGROUND_EN : IDB_MUSIC_BACKGROUND_EN);
}
