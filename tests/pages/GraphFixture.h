// A response graph on screen (offscreen platform) bound to a fresh program model, set up as a page does,
// with a recorder as its owner page and helpers for pointer input and pixel reads.
#pragma once

#include "model/Audio_Data.h"
#include "pages/CFStatic.h"
#include "platform/Language.h"
#include "support/WinMessageRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

#include <memory>

class GraphFixture : public ::testing::Test
{
protected:
    // Client 975 x 320: a plot 930 x 290 at (35, 10).
    static constexpr int kClientW = 975, kClientH = 320;

    void SetUp() override
    {
        m_savedLanguage = g_nLanguage;
        graph = std::make_unique<CCFStatic>();
        graph->resize(kClientW, kClientH);
        graph->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    }

    void TearDown() override
    {
        graph.reset();
        g_nLanguage = m_savedLanguage;
    }

    // The page's set-up sequence: input page (mode 1), output page (2) or effect page (7).
    void ShowPage(int mode, int channel, CAudio_Data* model = nullptr)
    {
        graph->SetAudioData(model ? model : &data);
        graph->InitGraph();
        if (mode == CCFStatic::ModeEffect)
            graph->SetEffectChannel();
        graph->SetMode(mode);
        graph->SetOwner(&owner);
        if (mode == CCFStatic::ModeInput)
            graph->SetInputChannel(channel);
        else if (mode == CCFStatic::ModeOutput)
            graph->SetOutputChannel(channel);
    }

    CEQ& Eq(int mode, int channel)
    {
        if (mode == CCFStatic::ModeInput)
            return *data.GetInData(channel)->GetEQ();
        if (mode == CCFStatic::ModeOutput)
            return *data.GetOutData(channel)->GetEQ();
        return *data.GetEffectData(0)->GetEQ();
    }

    // Bands active and spread out (about 50 pixels apart, +5 and -5 dB by turns) so no two boxes touch;
    // crossovers at 20 Hz and 20 kHz.
    static void Spread(CEQ& eq)
    {
        const int bands = eq.GetSize() - 2;
        double f = 30.0;
        for (int i = 0; i < bands; ++i, f *= 1.45) {
            eq.GetAt(i)->SetFreq(static_cast<int>(f));
            eq.GetAt(i)->SetGainIndex(i % 2 ? 150 : 250);
        }
    }

    static QPoint Centre(const Rect& r) { return {r.CenterPoint().x, r.CenterPoint().y}; }
    static QPoint Centre(const CFilter& f) { return Centre(f.GetMainBox()); }

    void Move(QPoint p) { QTest::mouseMove(graph.get(), p); }
    void Press(QPoint p) { QTest::mousePress(graph.get(), Qt::LeftButton, Qt::NoModifier, p); }
    void Release(QPoint p) { QTest::mouseRelease(graph.get(), Qt::LeftButton, Qt::NoModifier, p); }
    void Drag(QPoint from, QPoint to)
    {
        Move(from);
        Press(from);
        Move(to);
        Release(to);
    }

    // Delivers the posted reports to the recorder.
    void Tick()
    {
        graph->OnTimer(CCFStatic::kReportTimerId);
        QCoreApplication::sendPostedEvents(&owner);
    }

    std::vector<WPARAM> Reports() const
    {
        std::vector<WPARAM> out;
        for (const auto& m : owner.got)
            if (m.msg == WM_GRAPH_POINT_MOVED)
                out.push_back(m.wParam);
        return out;
    }

    QImage Shot() { return graph->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Pixels in a client rectangle that match a test.
    template <class Pred>
    static int Count(const QImage& img, QRect r, Pred pred)
    {
        int n = 0;
        r = r.intersected(img.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += pred(QColor(img.pixel(x, y))) ? 1 : 0;
        return n;
    }
    static bool IsWhite(const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }

    CAudio_Data data;
    WinMessageRecorder owner;
    std::unique_ptr<CCFStatic> graph;

private:
    int m_savedLanguage = 0;
};
