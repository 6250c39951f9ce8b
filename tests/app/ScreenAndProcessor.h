// The program on screen against the simulated processor's current program, and the user's typing into a
// page's numeric edit: what the tests of whole programs arriving and leaving share.
#pragma once

#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "pages/NumEdit.h"
#include "peer/PeerImage.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vector>

inline std::vector<BYTE> BlockBytes(const BYTE* first, std::size_t n) { return std::vector<BYTE>(first, first + n); }

// The screen's program and the processor's, channel block by channel block.
inline void ExpectScreenIsProcessor(CAudio_Data& screen, const peer::Image& processor)
{
    const BYTE* p = processor.data();
    for (int i = 0; i < kInputCount; ++i) {
        const InBlock b = screen.GetInData(i)->EncodeBlock();
        EXPECT_EQ(BlockBytes(b.data(), b.size()), BlockBytes(p + InBlockOffset(i), kInBlockSize)) << "input " << i;
    }
    const EffectBlock e = screen.GetEffectData(0)->EncodeBlock();
    EXPECT_EQ(BlockBytes(e.data(), e.size()), BlockBytes(p + kEffectBlockOffset, kEffectBlockSize)) << "effect";
    for (int j = 0; j < kOutputCount; ++j) {
        const OutBlock b = screen.GetOutData(j)->EncodeBlock();
        EXPECT_EQ(BlockBytes(b.data(), b.size()), BlockBytes(p + OutBlockOffset(j), kOutBlockSize)) << "output " << j;
    }
}

// Clicks into a page's numeric edit, selects what it shows, types over it and presses Enter.
inline void TypeInto(QWidget* page, int editId, const char* text)
{
    auto* edit = page->findChild<CNumEdit*>(QStringLiteral("id%1").arg(editId));
    ASSERT_NE(edit, nullptr) << editId;
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromLatin1(text));
    QTest::keyClick(edit, Qt::Key_Return);
}
