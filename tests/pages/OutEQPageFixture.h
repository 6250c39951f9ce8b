// The output EQ page in a shown, active window, bound to its own program, with the output helpers; the link
// tables are reset around each test.
#pragma once

#include "LivePageFixture.h"

#include "model/Audio_OutData.h"
#include "pages/VeltroOutEQDlg.h"

class OutEQPageTest : public LivePageTest<CVeltroOutEQDlg>
{
public:
    void SetUp() override
    {
        data.ResetOutputLinks();
        LivePageTest::SetUp();
    }
    void TearDown() override
    {
        data.ResetOutputLinks();
        g_nCurOutput = 0;
        LivePageTest::TearDown();
    }

    CAudio_OutData* Out(int i) { return data.GetOutData(i); }
    CFilter* Band(int output, int band) { return Out(output)->GetFilter(band); }
};
