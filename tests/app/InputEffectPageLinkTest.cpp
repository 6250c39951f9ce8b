// End to end: the input and effect pages over a TCP link to the simulated processor on loopback. A band
// gain typed on the Music page reaches the processor's current program on inputs A and B; an echo time
// typed on the effect page reaches its effect block.
#include "LinkedViewFixture.h"

#include "app/AudioView.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "pages/EFFEQDlg.h"
#include "pages/NumEdit.h"
#include "pages/VeltroInEQDlg.h"
#include "peer/PeerCore.h"
#include "peer/PeerTcpServer.h"
#include "support/EventWait.h"

#include <QTest>

#include <memory>

namespace {

class InputEffectPageLink : public LinkedViewTest
{
protected:
    // The processor's current program as a model; nullptr when it does not load.
    std::unique_ptr<CAudio_Data> Processor()
    {
        auto image = std::make_unique<CAudio_Data>();
        if (!image->LoadDevicePreset(std::span<const BYTE>(core.Current().data(), core.Current().size())))
            return nullptr;
        return image;
    }
    int ProcessorBandGain(int input, int band)
    {
        const auto image = Processor();
        return image ? image->GetInData(input)->GetFilter(band)->GetGainIndex() : -1;
    }
    int ProcessorEffectByte(int byte)
    {
        const auto image = Processor();
        return image ? image->GetEffectData(0)->GetParam(byte) : -1;
    }

    void Connect()
    {
        ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0)) << server.ErrorText().toStdString();
        ASSERT_NO_FATAL_FAILURE(ConnectOverLoopback(server.Port()));
    }

    static void TypeInto(QWidget* page, int editId, const QString& text)
    {
        auto* edit = page->findChild<CNumEdit*>(QStringLiteral("id%1").arg(editId));
        ASSERT_NE(edit, nullptr) << editId;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    peer::CPeerCore core{1};
    peer::CPeerTcpServer server{core};
};

TEST_F(InputEffectPageLink, AMusicBandGainReachesTheProcessorOnInputsAAndB)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    view->SelectPage(1);
    ASSERT_TRUE(view->InputPage()->isVisible());
    const int row = 4 - view->InputPage()->Offset();
    ASSERT_GE(row, 0);
    ASSERT_NE(ProcessorBandGain(kInputA, 4), 260);

    TypeInto(view->InputPage(), IDC_IN_BAND_GAIN + row, QStringLiteral("6"));

    // The network pump sends the change on its 200 ms timer, here on the link's virtual clock.
    EXPECT_TRUE(AdvanceUntil([&] { return ProcessorBandGain(kInputA, 4) == 260 && ProcessorBandGain(kInputB, 4) == 260; },
                          30000))
        << ProcessorBandGain(kInputA, 4) << " " << ProcessorBandGain(kInputB, 4);
    EXPECT_NE(ProcessorBandGain(kInputC, 4), 260);
    EXPECT_TRUE(notifier.rec->boxes.empty()) << notifier.rec->Texts().join(u'|').toStdString();
}

TEST_F(InputEffectPageLink, AnEchoTimeReachesTheProcessorsEffect)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    view->SelectPage(2);
    ASSERT_TRUE(view->EffectPage()->isVisible());
    constexpr int kEchoDelayL = 8;
    ASSERT_NE(ProcessorEffectByte(kEchoDelayL), 180);

    TypeInto(view->EffectPage(), IDC_EFF_ECHO_DELAY_L, QStringLiteral("180"));

    EXPECT_TRUE(AdvanceUntil([&] { return ProcessorEffectByte(kEchoDelayL) == 180; }))
        << ProcessorEffectByte(kEchoDelayL);
    EXPECT_EQ(view->m_pAudioData->GetEffectData(0)->GetEchoDelayL(), 180);
    EXPECT_TRUE(notifier.rec->boxes.empty()) << notifier.rec->Texts().join(u'|').toStdString();
}

} // namespace
