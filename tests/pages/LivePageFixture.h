// A live page in a shown, active window, bound to its own program, with helpers that act as the user does:
// typing into an edit and pressing Enter, clicking, stepping a spin, picking a list item with the keys.
#pragma once

#include "model/Audio_Data.h"
#include "model/ChangeScan.h"
#include "model/DataDefine.h"
#include "model/DeviceFrame.h"
#include "controls/BitmapSlider.h"
#include "pages/NumEdit.h"
#include "pages/NumSpin.h"
#include "platform/CtrlId.h"
#include "platform/Language.h"
#include "res/BitmapSet.h"
#include "pages/PageHost.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <vector>

template <class Page>
class LivePageTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        InstallBitmapSet();
        g_nLanguage = 0;
        page = new Page(&window);
        page->Bind(&data, &selection, &host);
        window.resize(978, 552);
        page->setGeometry(0, 0, 978, 552);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { g_nLanguage = 1; }

    // Shows channel n as the view does, then lets every pending change go, so a test sees only its own.
    void Show(int channel)
    {
        selection.nChannel = channel;
        page->RefreshPage();
        Drain();
    }
    void Drain()
    {
        for (int i = 0; i < 5000 && GetNextChangeFrame(data)->GetCommand() != CMD_READ_LEVELS; ++i) {
        }
    }
    bool NothingPending() { return GetNextChangeFrame(data)->GetCommand() == CMD_READ_LEVELS; }

    template <class T = QWidget>
    T* Ctrl(int id) const
    {
        return page->template findChild<T*>(QStringLiteral("id%1").arg(id));
    }

    // Types `text` over the edit's text and presses Enter, as a user does.
    void Type(int editId, const QString& text)
    {
        auto* edit = Ctrl<CNumEdit>(editId);
        ASSERT_NE(edit, nullptr) << editId;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    void Click(int id)
    {
        QWidget* w = Ctrl(id);
        ASSERT_NE(w, nullptr) << id;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Up arrow of a spin, pressed and released.
    void SpinUp(int spinId)
    {
        QWidget* w = Ctrl(spinId);
        ASSERT_NE(w, nullptr) << spinId;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, 2));
    }
    // Walks a list to item `index` with the arrow keys; each step is a user choice.
    void Pick(int comboId, int index)
    {
        auto* combo = Ctrl<QComboBox>(comboId);
        ASSERT_NE(combo, nullptr) << comboId;
        combo->setFocus();
        // Home and End jump straight to the ends, so no item between is chosen on the way.
        if (index == 0)
            QTest::keyClick(combo, Qt::Key_Home);
        if (index == combo->count() - 1)
            QTest::keyClick(combo, Qt::Key_End);
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
    }
    QString Text(int editId) { return Ctrl<CNumEdit>(editId)->text(); }
    // A press near one end of a slider steps it one toward the pointer.
    void StepSlider(int sliderId, bool right)
    {
        auto* slider = Ctrl<CBitmapSlider>(sliderId);
        ASSERT_NE(slider, nullptr) << sliderId;
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(right ? slider->width() - 2 : 1, slider->height() / 2));
        QApplication::processEvents();
    }
    // No two controls the page shows cover one another, and each lies inside the page.
    void ExpectNothingOverlaps()
    {
        std::vector<QWidget*> shown;
        for (QWidget* w : page->template findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                shown.push_back(w);
        ASSERT_GT(shown.size(), 10u);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(page->rect().contains(shown[i]->geometry())) << shown[i]->objectName().toStdString();
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " and " << shown[j]->objectName().toStdString();
        }
    }

    NotifierGuard notifier;
    QWidget window;
    CAudio_Data data;
    CPageSelection selection;
    CNoPageHost host;
    Page* page = nullptr;
};
