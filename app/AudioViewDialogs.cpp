// The view's modal dialogs of the top bar: settings (7007) and preset groups (7003 call, 7004 save). Both are
// built here for one use and run through the dialog runner.
#include "app/AudioView.h"

#include "app/DialogRunner.h"
#include "app/SetupDlg.h"
#include "app/SystemDlg.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"

void CAudioView::RunPresetGroups(int mode)
{
    CSystemDlg dlg(*this, mode);
    RunDialog(dlg);
}

void CAudioView::ConfirmRecallWhenLoaded(int group, const QString& english, const QString& chinese)
{
    m_recallConfirmation = {group, english, chinese};
}

void CAudioView::ShowRecallConfirmation(int preset)
{
    if (m_recallConfirmation.group < 0 || m_recallConfirmation.group != preset)
        return;
    const QString text = g_nLanguage == 1 ? m_recallConfirmation.chinese : m_recallConfirmation.english;
    m_recallConfirmation = {};
    MessageBox(this, text);
}

void CAudioView::OnSettings()
{
    if (m_pAudioData == nullptr)
        return;
    CSetupDlg dlg(*this, *m_pAudioData);
    RunDialog(dlg);
}
