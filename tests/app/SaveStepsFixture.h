// What the user does around a save made while the program is still being read after connecting, as the user
// does it: the preset group dialog's save and call, a program file imported, an effect preset on the home page,
// an output pair linked in the settings dialog. What the tests of saves during the read share.
#pragma once

#include "DialogScript.h"
#include "ProgramFile.h"
#include "ReadAfterConnectFixture.h"
#include "SettingsSteps.h"

#include "app/SystemDlg.h"
#include "link/DeviceRequests.h"
#include "pages/VeltroDlg.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

class SaveStepsTest : public ReadAfterConnectTest
{
public:
    static constexpr int kFileOutput = 2; // the output the program file sets apart
    static constexpr int kFileGain = 31;
    static constexpr int kFileDelay = 123;
    static constexpr int kEffectPreset = 24; // the home page's first effect preset button
    static constexpr int kEffectPresetButton = 5431;

protected:
    // The preset group dialog on `row`, pressing its button `buttonId` (2167 save, 2166 call).
    void PresetGroups(int barButton, int row, int buttonId)
    {
        ScriptDialogs<CSystemDlg>([row, buttonId](CSystemDlg& d) {
            QTableWidget* list = d.List();
            const QRect cell = list->visualItemRect(list->item(row, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("id%1").arg(buttonId)), Qt::LeftButton);
        });
        QTest::mouseClick(view->Button(barButton), Qt::LeftButton);
    }
    void SaveGroup(int group) { PresetGroups(IDC_PRESET_SAVE, group - 1, 2167); }
    // A user group (1-10).
    void CallGroup(int group) { PresetGroups(IDC_PRESET_CALL, group + 9, 2166); }
    // A program file with output kFileOutput set apart, and input C's source as the processor has it.
    QString WriteFile()
    {
        const BYTE source = Current()[InBlockOffset(kInputC) + 10];
        return WriteProgramFile(dir, [source](CAudio_Data& program) {
            program.GetOutData(kFileOutput)->SetGain(kFileGain);
            program.GetOutData(kFileOutput)->SetDelay(kFileDelay);
            program.GetInData(kInputC)->SetSourceSelector(source);
        });
    }
    void Import(const QString& path)
    {
        seams.dialogs->answers = {path};
        QTest::mouseClick(view->Button(IDC_IMPORT), Qt::LeftButton);
    }
    void ClickOnHome(int id)
    {
        view->SelectPage(0);
        auto* button = view->HomePage()->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
    }
    // The processor's stored group as the frames it received left it.
    peer::Image Group(int n)
    {
        return Peer([n](peer::CPeerCore& p) { return p.Preset(n); });
    }
    // Until the read ended, every request went out and nothing is left to send.
    void Settle()
    {
        ASSERT_TRUE(Until([&] { return ProgramRead() && !view->Link()->Gate().IsAwaiting(); }));
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(Until([&] { return !view->Requests()->IsSavePending() && QueueIdle(); }));
        QCoreApplication::processEvents();
    }

    SeamGuard seams;
    QTemporaryDir dir;
};
