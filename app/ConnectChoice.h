// The Connect dialog as the view runs it: what the user chose, behind a seam so tests can script the choice
// instead of running a modal dialog.
#pragma once

#include <QString>

#include <functional>

class CAudioView;

struct ConnectChoice
{
    bool accepted = false;
    QString comPort;  // the COM port chosen (COM links)
    int deviceId = 0; // the device ID chosen (COM links)
};

using ConnectDialogRunner = std::function<ConnectChoice(CAudioView& view)>;

// Replaces the runner (tests); an empty function restores the modal dialog.
void SetConnectDialogRunner(ConnectDialogRunner runner);
// Runs the Connect dialog for the view; the dialog itself writes the link type and the network settings.
ConnectChoice RunConnectDialog(CAudioView& view);
