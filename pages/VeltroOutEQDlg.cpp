#include "pages/VeltroOutEQDlg.h"

#include "platform/Language.h"

CVeltroOutEQDlg::CVeltroOutEQDlg(QWidget* parent) : CLivePage(parent) { setObjectName(QStringLiteral("id173")); }

void CVeltroOutEQDlg::RefreshPage()
{
    update();
    emit pageRefreshed();
}

void CVeltroOutEQDlg::SetLanguage() { update(); }

int CVeltroOutEQDlg::BackgroundId() const { return g_nLanguage != 0 ? 376 : 375; }
