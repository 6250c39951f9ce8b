// The modal dialogs the view opens (settings, preset groups) run through this seam: by default exec(), in
// tests a script that drives the real dialog with events and returns its result, without a nested loop.
#pragma once

#include <functional>

class QDialog;

using DialogRunner = std::function<int(QDialog& dialog)>;

// Replaces the runner (tests); an empty function restores exec().
void SetDialogRunner(DialogRunner runner);
// Runs the dialog built by the caller and returns its result.
int RunDialog(QDialog& dialog);
