// Runs the next dialog the view opens through a script instead of a modal loop: the real dialog, shown and
// active, driven by events; the runner returns the dialog's result when the script is done.
#pragma once

#include "app/DialogRunner.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>

#include <functional>

template <class Dialog>
void ScriptDialogs(std::function<void(Dialog&)> script)
{
    SetDialogRunner([script](QDialog& d) {
        auto* dialog = dynamic_cast<Dialog*>(&d);
        EXPECT_NE(dialog, nullptr) << "another dialog opened";
        if (dialog == nullptr)
            return 0;
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        script(*dialog);
        return d.result();
    });
}

// Puts the modal runner back at the end of a scope.
struct DialogRunnerGuard
{
    ~DialogRunnerGuard() { SetDialogRunner(nullptr); }
};
