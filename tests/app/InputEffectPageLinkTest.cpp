// End to end: the input and effect pages over a TCP link to the simulated processor on loopback. A band
// gain, a band type and All Bypass set on the Music page reach the processor's current program on inputs A
// and B and leave input C alone; an echo time typed on the effect page reaches its effect block.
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

#include <QComboBox>
#include <QTest>

#include <algorithm>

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
    int ProcessorBandType(int input, int band)
    {
        const auto image = Processor();
        return image ? image->GetInData(input)->GetFilter(band)->GetType() : -1;
    }
    // Advances the link until both Music inputs read `value` through `read` (input -> value).
    testing::AssertionResult BothMusicInputsReach(const std::function<int(int input)>& read, int value)
    {
        if (AdvanceUntil([&] { return read(kInputA) == value && read(kInputB) == value; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "A " << read(kInputA) << ", B " << read(kInputB);
    }
    // Write frames the processor took for input C.
    std::size_t FramesForInputC() const
    {
        return static_cast<std::size_t>(std::count_if(core.Received().begin(), core.Received().end(),
                                                      [](const peer::PeerFrame& f) { return f.block == BLOCK_IN_C; }));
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

    // Walks a list of the page to `index` with the arrow keys, as a user picks an item.
    static void PickIn(QWidget* page, int comboId, int index)
    {
        auto* combo = page->findChild<QComboBox*>(QStringLiteral("id%1").arg(comboId));
        ASSERT_NE(combo, nullptr) << comboId;
        combo->setFocus();
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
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
    EXPECT_TRUE(BothMusicInputsReach([&](int in) { return ProcessorBandGain(in, 4); }, 260));
    EXPECT_NE(ProcessorBandGain(kInputC, 4), 260);
    EXPECT_TRUE(notifier.rec->boxes.empty()) << notifier.rec->Texts().join(u'|').toStdString();
}

TEST_F(InputEffectPageLink, AMusicBandTypeReachesTheProcessorOnInputsAAndB)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    view->SelectPage(1);
    const int row = 4 - view->InputPage()->Offset();
    ASSERT_GE(row, 0);
    ASSERT_NE(ProcessorBandType(kInputA, 4), FilterHighShelf);
    ASSERT_NE(ProcessorBandType(kInputC, 4), FilterHighShelf);
    core.ClearReceived();

    PickIn(view->InputPage(), IDC_IN_BAND_TYPE + row, FilterHighShelf);

    EXPECT_TRUE(BothMusicInputsReach([&](int in) { return ProcessorBandType(in, 4); }, FilterHighShelf));
    const auto image = Processor();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetInData(kInputB)->GetFilter(4)->GetFreq(), image->GetInData(kInputA)->GetFilter(4)->GetFreq());
    EXPECT_NE(ProcessorBandType(kInputC, 4), FilterHighShelf);
    EXPECT_EQ(FramesForInputC(), 0u);
    EXPECT_TRUE(notifier.rec->boxes.empty()) << notifier.rec->Texts().join(u'|').toStdString();
}

// With All Bypass on, what the page shows (every band at 0 dB) is what both Music inputs of the processor do.
TEST_F(InputEffectPageLink, MusicAllBypassReachesTheProcessorOnInputsAAndB)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    view->SelectPage(1);
    const int row = 4 - view->InputPage()->Offset();
    ASSERT_GE(row, 0);
    TypeInto(view->InputPage(), IDC_IN_BAND_GAIN + row, QStringLiteral("6"));
    ASSERT_TRUE(BothMusicInputsReach([&](int in) { return ProcessorBandGain(in, 4); }, 260));
    const int gainC = ProcessorBandGain(kInputC, 4);
    core.ClearReceived();

    QTest::mouseClick(view->InputPage()->findChild<QWidget*>(QStringLiteral("id%1").arg(IDC_IN_ALL_BYPASS)),
                      Qt::LeftButton);

    EXPECT_TRUE(BothMusicInputsReach([&](int in) { return ProcessorBandGain(in, 4); }, kEqGainZero));
    EXPECT_EQ(ProcessorBandGain(kInputC, 4), gainC);
    EXPECT_EQ(FramesForInputC(), 0u);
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
