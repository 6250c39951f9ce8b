/*
 * Keeps a replaceable Connect runner in a function-local static. The default builds the dialog,
 * hands it the view and the view's command object, runs it modally, and copies out the accepted
 * flag, the COM port and the device ID.
 */
#include "app/ConnectChoice.h"

#include "app/AudioView.h"
#include "app/ConnectDlg.h"

namespace {

ConnectChoice RunModalDialog(CAudioView& view)
{
    CConnectDlg dlg(nullptr);
    dlg.SetView(&view);
    dlg.SetCommand(view.GetCommand());
    ConnectChoice choice;
    choice.accepted = dlg.exec() == QDialog::Accepted;
    choice.comPort = dlg.GetComPort();
    choice.deviceId = dlg.GetDeviceId();
    return choice;
}

ConnectDialogRunner& Runner()
{
    static ConnectDialogRunner runner = RunModalDialog;
    return runner;
}

} // namespace

void SetConnectDialogRunner(ConnectDialogRunner runner)
{
    // An empty runner restores the modal one, so Runner() always holds a callable.
    Runner() = runner ? std::move(runner) : ConnectDialogRunner(RunModalDialog);
}

ConnectChoice RunConnectDialog(CAudioView& view) { return Runner()(view); }
