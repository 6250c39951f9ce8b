// What the user does in the settings dialog, opened from the view's top bar, in one step.
#pragma once

#include "DialogScript.h"

#include "app/AudioView.h"
#include "app/SetupDlg.h"
#include "controls/BitButton.h"
#include "res/resource.h"

#include <QAbstractButton>

// Ticks "Link MAIN_LR" and closes the dialog.
inline void LinkMainInSettings(CAudioView& view)
{
    ScriptDialogs<CSetupDlg>([](CSetupDlg& d) {
        auto* link = d.findChild<QAbstractButton*>(QStringLiteral("id2414"));
        ASSERT_NE(link, nullptr);
        QTest::mouseClick(link, Qt::LeftButton);
        d.reject();
    });
    QTest::mouseClick(view.Button(IDC_SETTINGS), Qt::LeftButton);
}
