// A group saved while the program is still being read after connecting holds what the screen stood for at the
// save, whatever the user asks around it: a call or an effect preset and then a program file, an output pair
// linked before or after it, an effect preset or a file between two saves, a read that the processor refuses,
// several edits and one changed back after it, the reading and writing of all groups. Everything asked after
// the save reaches the processor after it, in the order asked; an edit goes out once. Over TCP to the simulated
// processor on loopback (the link's pump clock stepped by the test) and over COM on a pseudo-terminal, on a
// first connect and on a reconnect after the processor's values changed; the groups are read back from the
// processor, and the screen and the processor end agreeing block by block.
#include "SavesAroundFixture.h"

#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_OutData.h"
#include "model/AudioDoc.h"
#include "model/Filter.h"
#include "pages/VeltroOutEQDlg.h"

#include <QFile>

#include <string>
#include <vector>

namespace {

class SavesAroundRequests : public SavesAroundTest
{
protected:
    // A call or an effect preset, then a program file, all behind a save: the file is what ends on both sides.
    void ThenAFile(const std::function<void()>& request)
    {
        const peer::Image processor = Connect();
        ASSERT_FALSE(HasFatalFailure());
        const QString file = WriteFile();
        TypeOnOutput(0, IDC_OUT_GAIN, kTypedGain);
        SaveGroup(3);
        request();
        Import(file);
        ASSERT_NO_FATAL_FAILURE(Settle());

        peer::Image saved = processor;
        SetGain(saved, 0, kChannelGainZero + kTypedGain);
        ExpectGroup(Group(3), saved);
        EXPECT_EQ(Shown(kFileOutput).GetGain(), kFileGain);
        EXPECT_EQ(Shown(kFileOutput).GetDelay(), kFileDelay);
        EXPECT_EQ(Shown(0).GetGain(), kChannelGainZero) << "the file's";
        ExpectAgreement();
        EXPECT_FALSE(notifier.rec->Texts().join('|').contains(QStringLiteral("You readed")))
            << "the call's program never loaded";
    }
};

TEST_P(SavesAroundRequests, ACallThenAFileEndOnTheFile)
{
    ThenAFile([&] { CallGroup(5); });
}

TEST_P(SavesAroundRequests, AnEffectPresetThenAFileEndOnTheFile)
{
    const peer::EffectBlock preset = Peer([](peer::CPeerCore& p) { return p.EffectPreset(kEffectPreset); });
    ThenAFile([&] { ClickOnHome(kEffectPresetButton); });
    EXPECT_NE(BlockBytes(Current().data() + kEffectBlockOffset, kEffectBlockSize),
              BlockBytes(preset.data(), kEffectBlockSize));
}

// The link rewrites Main R on screen after the save: the group keeps the processor's own Main R.
TEST_P(SavesAroundRequests, AnOutputPairLinkedAfterASaveIsNotInIt)
{
    const peer::Image processor = Connect();
    ASSERT_FALSE(HasFatalFailure());
    TypeOnOutput(0, IDC_OUT_DELAY, kTypedDelay);
    SaveGroup(5);
    LinkMainInSettings(*view);
    ASSERT_NO_FATAL_FAILURE(Settle());

    peer::Image saved = processor;
    SetDelay(saved, 0, Shown(0).GetDelay());
    ExpectGroup(Group(5), saved);
    EXPECT_EQ(Shown(1).GetDelay(), Shown(0).GetDelay()) << "Main R took Main L's values";
    ExpectAgreement();
}

// Linked before the save: the group holds Main R as the linked copy of the processor's Main L.
TEST_P(SavesAroundRequests, AnOutputPairLinkedBeforeASaveIsInIt)
{
    constexpr int kMainLeftDelay = 55; // unlike Main R's
    const peer::Image processor = Connect([](peer::Image& image) { SetDelay(image, 0, kMainLeftDelay); });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(GetU16(processor.data() + OutBlockOffset(1) + kOutDelay), kMainLeftDelay);
    LinkMainInSettings(*view);
    SaveGroup(7);
    ASSERT_NO_FATAL_FAILURE(Settle());

    const peer::Image group = Group(7);
    ExpectGroup(group, Current()); // nothing came after the save
    EXPECT_EQ(GetU16(group.data() + OutBlockOffset(1) + kOutDelay), kMainLeftDelay);
    EXPECT_EQ(Shown(1).GetDelay(), kMainLeftDelay);
    ExpectAgreement();
}

// A save behind an effect preset holds the preset's effect and the edits made before it, not the delay typed
// after it.
TEST_P(SavesAroundRequests, ASaveBehindAnEffectPresetHoldsNothingDoneAfterIt)
{
    const peer::Image processor = Connect();
    ASSERT_FALSE(HasFatalFailure());
    TypeOnOutput(2, IDC_OUT_GAIN, kTypedGain);
    SaveGroup(3);
    ASSERT_NO_FATAL_FAILURE(ClickOnHome(kEffectPresetButton));
    SaveGroup(4);
    TypeOnOutput(5, IDC_OUT_DELAY, kTypedDelay);
    ASSERT_NO_FATAL_FAILURE(Settle());

    peer::Image first = processor;
    SetGain(first, 2, kChannelGainZero + kTypedGain);
    ExpectGroup(Group(3), first);
    peer::Image second = Current();
    SetDelay(second, 5, GetU16(processor.data() + OutBlockOffset(5) + kOutDelay));
    ExpectGroup(Group(4), second);
    EXPECT_NE(GetU16(Current().data() + OutBlockOffset(5) + kOutDelay),
              GetU16(processor.data() + OutBlockOffset(5) + kOutDelay))
        << "the delay went out after the save";
    ExpectAgreement();
}

// A save behind a program file holds the file, not the gain typed after it.
TEST_P(SavesAroundRequests, ASaveBehindAFileHoldsNothingDoneAfterIt)
{
    const peer::Image processor = Connect();
    ASSERT_FALSE(HasFatalFailure());
    const QString file = WriteFile();
    TypeOnOutput(kFileOutput, IDC_OUT_GAIN, kTypedGain);
    SaveGroup(7);
    Import(file);
    const int fileGain = Shown(0).GetGain();
    SaveGroup(4);
    TypeOnOutput(0, IDC_OUT_GAIN, -5);
    ASSERT_NO_FATAL_FAILURE(Settle());

    peer::Image first = processor;
    SetGain(first, kFileOutput, kChannelGainZero + kTypedGain);
    ExpectGroup(Group(7), first);
    peer::Image second = Current();
    SetGain(second, 0, fileGain);
    ExpectGroup(Group(4), second);
    EXPECT_EQ(Shown(0).GetGain(), kChannelGainZero - 5);
    ExpectAgreement();
}

// The processor refuses the read: the save stores the edits made before it over the processor's program, and
// the one made after it goes out after it. Each edit goes out once. Only where the test steps the link's clock
// (TCP) can it pick the read's reply.
using SavesAroundARefusedRead = SavesAroundRequests;

TEST_P(SavesAroundARefusedRead, TheSaveIsReleasedWithWhatItWasPressedWith)
{
    const peer::Image processor = Connect();
    ASSERT_FALSE(HasFatalFailure());
    TypeOnOutput(2, IDC_OUT_GAIN, kTypedGain);
    SaveGroup(3);
    TypeOnOutput(5, IDC_OUT_DELAY, kTypedDelay);
    ASSERT_TRUE(AdvanceUntil([&] {
        const CSendData* head = view->GetCommand()->GetHead();
        return head && head->IsPending() && head->GetCommand() == CMD_READ_PRESET;
    }));
    core.Faults().refuse = 1;
    ASSERT_NO_FATAL_FAILURE(Settle());

    const peer::Image group = Group(3);
    EXPECT_EQ(group[OutBlockOffset(2) + kOutGain], kChannelGainZero + kTypedGain);
    EXPECT_EQ(BlockBytes(group.data() + OutBlockOffset(5), kOutBlockSize),
              BlockBytes(processor.data() + OutBlockOffset(5), kOutBlockSize));
    EXPECT_EQ(GetU16(Current().data() + OutBlockOffset(5) + kOutDelay), Shown(5).GetDelay());
    EXPECT_EQ(Writes(BLOCK_OUTPUT, 2, 1).size(), 1u) << "the gain's item";
    EXPECT_EQ(Writes(BLOCK_OUTPUT, 5, 1).size(), 1u) << "the delay's item";
}

// Several edits before the save, a crossover among them, and a band gain set back after it: the group holds
// every edit made before it, each edit goes out once, and the crossover walks to its frequency once.
TEST_P(SavesAroundRequests, EveryEditBeforeTheSaveIsInItAndGoesOutOnce)
{
    constexpr int kBandOutput = 3;
    constexpr int kCrossoverOutput = 4;
    const peer::Image processor = Connect();
    ASSERT_FALSE(HasFatalFailure());
    TypeOnOutput(2, IDC_OUT_GAIN, kTypedGain);
    TypeOnOutput(5, IDC_OUT_DELAY, kTypedDelay);
    view->SelectPage(4 + kBandOutput);
    auto* page = view->OutputPage();
    const int bandGainId = IDC_OUT_BAND_GAIN - page->Bands()->Offset();
    const int shownBandGain = Shown(kBandOutput).GetFilter(0)->GetStoredGainIndex();
    TypeInto(page, bandGainId, "5");
    const int typedBandGain = Shown(kBandOutput).GetFilter(0)->GetStoredGainIndex();
    TypeOnOutput(kCrossoverOutput, IDC_OUT_HPF_FREQ, 1000);
    SaveGroup(3);
    view->SelectPage(4 + kBandOutput);
    TypeInto(view->OutputPage(), bandGainId, QByteArray::number(EqGainIndexToDb(shownBandGain), 'f', 1).constData());
    ASSERT_EQ(Shown(kBandOutput).GetFilter(0)->GetStoredGainIndex(), shownBandGain);
    ASSERT_NO_FATAL_FAILURE(Settle());

    peer::Image saved = Current();
    PutU16(saved.data() + OutBlockOffset(kBandOutput) + kOutBandsOffset + kBandGain, typedBandGain);
    ExpectGroup(Group(3), saved);
    EXPECT_NE(BandGainAt(Current(), kBandOutput, 0), typedBandGain) << "set back after the save";
    EXPECT_EQ(BandGainAt(Group(3), kBandOutput, 0), typedBandGain);
    EXPECT_EQ(Current()[OutBlockOffset(2) + kOutGain], kChannelGainZero + kTypedGain);
    EXPECT_NE(GetU16(processor.data() + OutBlockOffset(5) + kOutDelay), Shown(5).GetDelay());
    EXPECT_EQ(Writes(BLOCK_OUTPUT, 2, 1).size(), 1u) << "the gain's item";
    EXPECT_EQ(Writes(BLOCK_OUTPUT, 5, 1).size(), 1u) << "the delay's item";
    EXPECT_EQ(Writes(BLOCK_OUTPUT, kBandOutput, 4).size(), 2u) << "the band's item, there and back";
    // The high-pass frequency the crossover item carried, step by step: one walk toward it, never back.
    std::vector<int> walk;
    for (const auto& payload : Writes(BLOCK_OUTPUT, kCrossoverOutput, 2))
        walk.push_back(GetU16(payload.data()));
    ASSERT_FALSE(walk.empty());
    EXPECT_EQ(walk.back(), 1000);
    const int from = GetU16(processor.data() + OutBlockOffset(kCrossoverOutput) + kXoverFieldsOffset);
    for (std::size_t i = 0; i < walk.size(); ++i)
        EXPECT_LE(std::abs(1000 - walk[i]), std::abs(1000 - (i == 0 ? from : walk[i - 1]))) << "step " << i;
    ExpectAgreement();
}

// Reading all groups and writing all groups from a preset file, asked behind a save: the read brings the
// saved group back, and the file's group then replaces it.
TEST_P(SavesAroundRequests, ReadingAndWritingAllGroupsFollowTheSave)
{
    const peer::Image processor = Connect();
    ASSERT_FALSE(HasFatalFailure());
    // A preset file whose third group differs from the processor's program.
    QByteArray table;
    peer::Image written = peer::FactoryProgram(9, "Written");
    ForcePresetCrossoverFields(written);
    for (int n = 1; n <= 20; ++n)
        table.append(reinterpret_cast<const char*>(written.data()), static_cast<qsizetype>(written.size()));
    const QString tablePath = dir.filePath(QStringLiteral("all.diaAll"));
    const QString exportPath = dir.filePath(QStringLiteral("read.diaAll"));
    {
        QFile f(tablePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(table), table.size());
    }
    TypeOnOutput(2, IDC_OUT_GAIN, kTypedGain);
    SaveGroup(3);
    seams.dialogs->answers = {tablePath, exportPath}; // the file to write at once, where to keep the read later
    ScriptDialogs<CSystemDlg>([](CSystemDlg& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("id2169")), Qt::LeftButton); // read all
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("id2168")), Qt::LeftButton); // write all
    });
    QTest::mouseClick(view->Button(IDC_PRESET_SAVE), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(Settle());
    ASSERT_TRUE(Until([&] { return QFile::exists(exportPath); }));

    peer::Image saved = processor;
    SetGain(saved, 2, kChannelGainZero + kTypedGain);
    QFile read(exportPath);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray got = read.readAll();
    ASSERT_EQ(got.size(), 20 * static_cast<qsizetype>(kDevicePresetSize));
    const auto* third = reinterpret_cast<const BYTE*>(got.constData()) + 2 * kDevicePresetSize;
    EXPECT_EQ(BlockBytes(third, kDevicePresetPayloadSize), BlockBytes(saved.data(), kDevicePresetPayloadSize))
        << "the read came after the save";
    ExpectGroup(Group(3), written);
    ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Network, SavesAroundARefusedRead,
                         ::testing::Combine(::testing::Values(Route::Network), ::testing::ValuesIn(kConnects)),
                         RouteAndCaseName<ConnectCase>);
INSTANTIATE_TEST_SUITE_P(Links, SavesAroundRequests,
                         ::testing::Combine(::testing::Values(Route::Network, Route::Com),
                                            ::testing::ValuesIn(kConnects)),
                         RouteAndCaseName<ConnectCase>);

} // namespace
