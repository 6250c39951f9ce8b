// End to end: the home page's four effect presets over a TCP link to the simulated processor on loopback.
// Each button selects the processor's preset, whose effect block becomes the processor's current effect and
// the program's, and the effect page then shows its values.
#include "LinkedViewFixture.h"

#include "app/AudioView.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "pages/EFFEQDlg.h"
#include "pages/NumEdit.h"
#include "pages/VeltroDlg.h"
#include "peer/PeerCore.h"
#include "peer/PeerTcpServer.h"

#include <QAbstractButton>
#include <QTest>

#include <algorithm>

namespace {

// The effect page's value edits and the effect block byte each shows.
struct ShownParam
{
    int edit;
    std::size_t byte;
};
constexpr ShownParam kShown[] = {
    {IDC_EFF_REVERB_DIRECT, 0},  {IDC_EFF_REVERB_TIME, 1},  {IDC_EFF_REVERB_PREDELAY, 2}, {IDC_EFF_REVERB_HIDAMP, 3},
    {IDC_EFF_REVERB_VOLUME, 4},  {IDC_EFF_ECHO_HIDAMP, 7},  {IDC_EFF_ECHO_DELAY_L, 8},    {IDC_EFF_ECHO_PREDELAY_L, 9},
    {IDC_EFF_ECHO_REPEAT_L, 10}, {IDC_EFF_ECHO_VOLUME, 11}, {IDC_EFF_ECHO_DELAY_R, 12},   {IDC_EFF_ECHO_PREDELAY_R, 13},
    {IDC_EFF_ECHO_REPEAT_R, 14}, {IDC_EFF_ECHO_DIRECT, 15},
};

class HomeEffectPresetLink : public LinkedViewTest
{
protected:
    void Connect()
    {
        ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0)) << server.ErrorText().toStdString();
        ASSERT_NO_FATAL_FAILURE(ConnectOverLoopback(server.Port()));
    }
    void ClickView(int id) { QTest::mouseClick(view->Button(id), Qt::LeftButton); }
    void ClickHome(int id)
    {
        auto* b = view->HomePage()->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(b, nullptr) << id;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    }
    int Shown(int edit)
    {
        auto* e = view->EffectPage()->findChild<CNumEdit*>(QStringLiteral("id%1").arg(edit));
        return e ? e->GetValue() : -1;
    }
    std::size_t EffectRequests(int preset) const
    {
        return static_cast<std::size_t>(
            std::count_if(core.Received().begin(), core.Received().end(), [&](const peer::PeerFrame& f) {
                return f.command == CMD_EFFECT_PRESET && f.preset == preset;
            }));
    }

    peer::CPeerCore core{1};
    peer::CPeerTcpServer server{core};
};

TEST_F(HomeEffectPresetLink, EachVisiblePresetBecomesTheEffectTheEffectPageShows)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    const int buttons[] = {5430, 5431, 5432, 5433};
    const int presets[] = {22, 24, 26, 28};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(presets[k]);
        ClickView(IDC_PAGE_FIRST); // Home
        ASSERT_TRUE(view->HomePage()->isVisible());
        ClickHome(buttons[k]);
        EXPECT_EQ(view->m_nBusy, 1);
        // The busy period ends as the processor's answer is parsed; the block it brought is posted.
        ASSERT_TRUE(AdvanceUntil([&] { return EffectRequests(presets[k]) == 1 && view->m_nBusy == 0; }));
        QCoreApplication::sendPostedEvents(view.get());

        // The processor's current program holds the preset's block.
        const peer::EffectBlock& block = core.EffectPreset(presets[k]);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), core.Current().begin() + peer::kEffectOffset));

        ClickView(IDC_PAGE_FIRST + 2); // the effect page
        ASSERT_TRUE(view->EffectPage()->isVisible());
        for (const ShownParam& p : kShown)
            EXPECT_EQ(Shown(p.edit), block[p.byte]) << "edit " << p.edit;
        // The program's effect is the preset, bands and all; only the crossover kind and slope are forced.
        const EffectBlock mine = view->m_pAudioData->GetEffectData(0)->EncodeBlock();
        for (std::size_t i = 0; i < block.size(); ++i)
            if (i != 18 && i != 19 && i != 22 && i != 23) {
                EXPECT_EQ(mine[i], block[i]) << "effect byte " << i;
            }
    }
    EXPECT_TRUE(notifier.rec->boxes.empty()) << notifier.rec->Texts().join(u'|').toStdString();
}

} // namespace
