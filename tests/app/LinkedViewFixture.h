// A shown main view that opens its links for real: the Connect dialog is scripted to give the link the
// test chose, and the link settings, the language and the dialog are put back after each test.
#pragma once

#include "app/AudioView.h"
#include "app/ConnectChoice.h"
#include "controls/BitButton.h"
#include "model/AudioDoc.h"
#include "model/DataDefine.h"
#include "model/DeviceFrame.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "res/BitmapSet.h"
#include "res/resource.h"
#include "support/EventWait.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

class LinkedViewTest : public ::testing::Test
{
protected:
    // Builds and shows the view in English on the home page; pressing connect chooses `linkType` with `choice`.
    void ShowView(int linkType, ConnectChoice choice)
    {
        InstallBitmapSet();
        g_nLanguage = 0;
        g_curPage = CPageSelection{};
        g_nLinkType = linkType;
        SetConnectDialogRunner([choice](CAudioView&) { return choice; });
        view = std::make_unique<CAudioView>(&doc);
        view->resize(1000, 670);
        view->OnInitialUpdate();
        view->show();
    }
    void TearDown() override
    {
        SetConnectDialogRunner(nullptr);
        view.reset();
        g_nLinkType = kLinkNone;
        g_strComPort.clear();
        g_strNetIp = QString::fromLatin1(kDefaultDeviceIp);
        g_nNetPort = kDefaultNetPort;
        g_nDeviceId = 0;
        g_nLanguage = 1;
    }

    void ClickConnect() { QTest::mouseClick(view->Button(IDC_CONNECT), Qt::LeftButton); }

    // Shows the view, connects it over TCP to `port` on loopback and waits until the program has been read.
    void ConnectOverLoopback(quint16 port)
    {
        ShowView(kLinkNet, ConnectChoice{true, {}, 0});
        g_strNetIp = QStringLiteral("127.0.0.1");
        g_nNetPort = port;
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        ClickConnect();
        ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1 && view->m_nBusy == 0; }, 30000));
    }

    NotifierGuard notifier;
    CAudioDoc doc;
    std::unique_ptr<CAudioView> view;
};
