#include "pages/VeltroOutEQDlg.h"

#include "platform/CtrlId.h"
#include "platform/Language.h"
#include "res/resource.h"

CVeltroOutEQDlg::CVeltroOutEQDlg(QWidget* parent) : CLivePage(parent) { SetCtrlId(this, 173); }

int CVeltroOutEQDlg::BackgroundId() const { return static_cast<int>(g_nLanguage != 0 ? IDB_OUTPUT_BACKGROUND_CN : IDB_OUTPUT_BACKGROUND_EN); }
