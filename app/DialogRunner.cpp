/*
 * Holds the current dialog runner in a function-local static, starting as exec(). RunDialog calls
 * whatever is installed, and an empty replacement restores exec().
 */
#include "app/DialogRunner.h"

#include <QDialog>

namespace {

int RunModal(QDialog& dialog) { return dialog.exec(); }

DialogRunner& Runner()
{
    static DialogRunner runner = RunModal;
    return runner;
}

} // namespace

void SetDialogRunner(DialogRunner runner) { Runner() = runner ? std::move(runner) : DialogRunner(RunModal); }

int RunDialog(QDialog& dialog) { return Runner()(dialog); }
