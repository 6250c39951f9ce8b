// End to end: the output page over a TCP link to the simulated processor on loopback. With outputs 4 and 5
// linked, a gain typed on output 4 reaches the processor's current program on both outputs.
#include "LinkedViewFixture.h"

#include "app/AudioView.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "pages/NumEdit.h"
#include "pages/VeltroOutEQDlg.h"
#include "peer/PeerCore.h"
#include "peer/PeerTcpServer.h"
#include "support/EventWait.h"

#include <QTest>

namespace {

class OutputPageLink : public LinkedViewTest
{
protected:
    int ProcessorGain(int output)
    {
        CAudio_Data image;
        if (!image.LoadDevicePreset(std::span<const BYTE>(core.Current().data(), core.Current().size())))
            return -1;
        return image.GetOutData(output)->GetGain();
    }

    peer::CPeerCore core{1};
};

TEST_F(OutputPageLink, AGainTypedOnALinkedOutputReachesTheProcessorOnBoth)
{
    peer::CPeerTcpServer server{core};
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0)) << server.ErrorText().toStdString();
    ASSERT_NO_FATAL_FAILURE(ConnectOverLoopback(server.Port()));
    view->LinkOutputs(4, 5);
    ASSERT_EQ(g_eqLink[4], g_eqLink[5]);
    view->SelectPage(8);
    ASSERT_EQ(g_nCurOutput, 4);
    const int before = ProcessorGain(4);
    ASSERT_NE(before, 31);

    auto* edit = view->OutputPage()->findChild<CNumEdit*>(QStringLiteral("id%1").arg(IDC_OUT_GAIN));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("-9"));
    QTest::keyClick(edit, Qt::Key_Return);

    // The network pump sends the change on its 200 ms timer, here on the link's virtual clock.
    EXPECT_TRUE(AdvanceUntil([&] { return ProcessorGain(4) == 31 && ProcessorGain(5) == 31; }))
        << ProcessorGain(4) << " " << ProcessorGain(5);
    EXPECT_EQ(view->m_pAudioData->GetOutData(5)->GetGain(), 31);
    EXPECT_NE(ProcessorGain(3), 31);
    EXPECT_TRUE(notifier.rec->boxes.empty()) << notifier.rec->Texts().join(u'|').toStdString();
}

} // namespace
