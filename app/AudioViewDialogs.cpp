// The view's modal dialogs of the top bar: settings (7007) and preset groups (7003 call, 7004 save). Both are
// built here for one use and run through the dialog runner.
#include "app/AudioView.h"

#include "app/DialogRunner.h"
#include "app/SetupDlg.h"
#include "app/SystemDlg.h"
#include "platform/MessageBox.h"

void CAudioView::RunPresetGroups(int mode)
{
    CSystemDlg dlg(*this, mode);
    RunDialog(dlg);
}

void CAudioView::ConfirmRecallWhenLoaded(int group, const QString& text) { m_recallConfirmation = {group, text}; }

void CAudioView::ShowRecallConfirmation(int preset)
{
    if (m_recallConfirmation.group < 0 || m_recallConfirmation.group != preset)
        return;
    const QString text = m_recallConfirmation.text;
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
