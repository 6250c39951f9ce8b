#include "pages/VeltroDlg.h"

#include "platform/Language.h"

CVeltroDlg::CVeltroDlg(QWidget* parent) : CLivePage(parent) { setObjectName(QStringLiteral("id135")); }

void CVeltroDlg::RefreshPage()
{
    update();
    emit pageRefreshed();
}

void CVeltroDlg::SetLanguage() { update(); }

int CVeltroDlg::BackgroundId() const { return g_nLanguage != 0 ? 367 : 368; }
