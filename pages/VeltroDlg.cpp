#include "pages/VeltroDlg.h"

#include "platform/CtrlId.h"
#include "platform/Language.h"
#include "res/resource.h"

CVeltroDlg::CVeltroDlg(QWidget* parent) : CLivePage(parent) { SetCtrlId(this, 135); }

int CVeltroDlg::BackgroundId() const { return static_cast<int>(g_nLanguage != 0 ? IDB_HOME_BACKGROUND_CN : IDB_HOME_BACKGROUND_EN); }
