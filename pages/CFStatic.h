// The frequency-response graph under the band rows of the input, output and effect pages: the summed curve
// of one channel on a log frequency axis (20 Hz - 20 kHz) and a level axis (-20 - +10 dB), a marker per
// filter, the focus filter's area and label, the hovered band's width boxes and the "All Bypass" watermark.
// The user drags markers and width boxes; the dragged filter is reported to the owner page at most every
// 200 ms with WM_GRAPH_POINT_MOVED.
//
// Set-up by a page, at every refresh: SetAudioData, InitGraph, (effect page) SetEffectChannel, SetMode
// (1 input, 2 output, 7 effect), SetOwner, then SetInputChannel or SetOutputChannel. After the page changed
// the shown channel it calls Redraw(-1), or Redraw(i) to show filter i as selected.
//
// WM_GRAPH_POINT_MOVED (WM_USER+100), posted to the owner (handle it in event(), dispatching on msg):
//   wParam = index of the dragged filter in the shown channel's equaliser: the bands from 0, then the
//            high-pass, then the low-pass (input 0-15, 16, 17; output 0-6, 7, 8; effect 0-2, 3, 4).
//   lParam = 1 for the input and effect graphs, 0 for the output graph.
// The page reloads that filter's row (and its mirrors and link copies) from the model; the graph has already
// changed the filter, marked it changed and repainted.
#pragma once

#include "model/Geometry.h"
#include "platform/WinMessage.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class CAudio_Data;
class CAudio_InRoute;
class CAudio_InData;
class CAudio_OutRoute;
class CAudio_OutData;
class CAudio_EffectRoute;
class CAudio_EffectData;
class CEQ;
class CFilter;
class QPainter;

inline constexpr UINT WM_GRAPH_POINT_MOVED = WM_USER + 100;

class CCFStatic : public QWidget
{
    Q_OBJECT
public:
    // Painter modes; only the live ones are selected by a page.
    enum Mode {
        ModeInput = 1,
        ModeOutput = 2,
        ModeCrossover = 3,
        ModeAllOutputs = 4,
        ModeInputCompare = 5,
        ModeOutputCompare = 6,
        ModeEffect = 7,
    };
    static constexpr int kReportTimerId = 3;
    static constexpr int kReportIntervalMs = 200;
    // The plot is the client area inset by these margins.
    static constexpr int kMarginLeft = 35, kMarginTop = 10, kMarginRight = 10, kMarginBottom = 20;
    static constexpr int kGridLines = 27;

    explicit CCFStatic(QWidget* parent = nullptr);
    ~CCFStatic() override;

    // ---- Set-up, in the page's order ----
    void SetAudioData(CAudio_Data* data);
    // Lays the plot out from the present size and gives it to the whole model; (re)starts the report timer.
    void InitGraph();
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    void SetOwner(QObject* owner) { m_pOwner = owner; }
    void SetInputChannel(int index);
    void SetEffectChannel();
    void SetOutputChannel(int index);
    // The page changed the shown channel (or wants filter `selection` shown as selected, -1 for none): the
    // curve is recomputed and the plot repainted at the next paint.
    void Redraw(int selection);
    void StopReportTimer() { m_reportTimer.stop(); }
    // The program language changed (g_nLanguage); the watermark is the graph's only text in a language.
    void SetLanguage();
    // Draws ahead what the first paint in the present language would otherwise draw: the axes background and
    // the watermark, for the plot the next layout will give.
    void Prepare();

    // ---- State the pages and tests read ----
    int GetSelection() const { return m_nSelection; }
    int GetInputIndex() const { return m_nInputIndex; }
    int GetOutputIndex() const { return m_nOutputIndex; }
    CFilter* GetHoveredFilter() const { return m_pHovered; }
    bool IsOverHandle() const { return m_bOverHandle; }
    bool IsReportPending() const { return m_bReportPending; }
    int GetReportIndex() const { return m_nReportIndex; }
    const Rect& GetPlotRect() const { return m_rcPlot; }
    // Client x of grid line i (0-26: 20, 30 ... 100, 200 ... 1000, 2000 ... 10000 Hz).
    int GetGridX(int i) const { return m_gridX[static_cast<std::size_t>(i)]; }
    bool IsReportTimerActive() const { return m_reportTimer.isActive(); }

    // Indices of the filters that carry a marker and can be picked, in ascending order, for a live graph
    // (input: by input index; output: by output index; effect). Markers and the pointer search share it.
    static std::vector<int> MarkedFilters(int mode, int channelIndex);

    // The all-channels drawing that no screen selects: every input's curve, then every output's, over the
    // frame and grid of the compare modes. Antialiased with each channel's 2-pixel pen when asked.
    void DrawAllChannels(QPainter& p, bool antialiased);

public slots:
    // Timer tick; only kReportTimerId reports. The timer calls it every 200 ms; tests call it directly.
    void OnTimer(int id = kReportTimerId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // ---- Channel of the mode ----
    CEQ* ShownEQ() const;
    int ShownChannelIndex() const;
    int FilterIndex(const CFilter* f) const;

    // ---- Painting (CFStaticPaint.cpp) ----
    void RenderPlot();
    void RefreshCurves();
    void DrawLivePlot(QPainter& p);
    void DrawComparePlot(QPainter& p);
    void DrawMarkers(QPainter& p, CEQ& eq, const std::vector<int>& marked);
    void DrawWidthBoxes(QPainter& p, std::uint32_t curveColor);
    void DrawWatermark(QPainter& p);
    void DrawPlotBase(QPainter& p) const;
    void DrawGrid(QPainter& p) const;
    QRect PlotQRect() const;
    // The plot rectangle of a client area of this size.
    static Rect PlotRectFor(QSize client);

    // ---- Pointing (CFStaticPoint.cpp) ----
    void Press(Point p, bool mainOnly);
    bool Track(Point p);
    bool TrackCrossover(Point p);
    // One width box: -1 when it has nothing to do with the pointer, else whether the pointer is over it.
    int TrackWidthBox(CFilter& f, Point p, bool right);
    // Every channel setter: a report still due goes out, the hover is forgotten.
    void LeaveChannel(int inputOrEffect);
    bool TrackBand(Point p, bool xoverInBandSteps);
    bool Search(Point p);
    void Release();
    void ReleaseCrossoverMode(Point p);
    bool DragStep(CFilter& f, Point p, bool xover);
    int OtherCornerFreq(const CFilter& f) const;
    void PostPendingReport();
    void TakeReportIndex(int index);

    QPointer<QObject> m_pOwner;
    CAudio_Data* m_pAudioData = nullptr;
    CAudio_InRoute* m_pInRoute = nullptr;
    CAudio_InData* m_pInData = nullptr;
    CAudio_OutRoute* m_pOutRoute = nullptr;
    CAudio_OutData* m_pOutData = nullptr;
    CAudio_EffectRoute* m_pEffectRoute = nullptr;
    CAudio_EffectData* m_pEffect = nullptr;
    CEQ* m_pInEQ = nullptr;
    CEQ* m_pOutEQ = nullptr;
    CEQ* m_pEffectEQ = nullptr;
    CFilter* m_pHovered = nullptr;
    std::array<int, kGridLines> m_gridX{};
    Rect m_rcClient;
    Rect m_rcPlot;
    bool m_bOverHandle = false;
    bool m_bLastDragResult = false;
    bool m_bReportPending = false;
    int m_nReportIndex = 0;
    int m_nSelection = -1;
    int m_nInputIndex = 0;
    int m_nOutputIndex = 0;
    int m_nMode = ModeInput;
    int m_nInputOrEffect = 1;
    QTimer m_reportTimer;

    // The rendered plot until a Redraw, with the language of its watermark.
    QImage m_plotLayer;
    int m_nWatermarkLanguage = -1;
    bool m_bPlotStale = true;
    bool m_bCurveStale = true;
    bool m_bShownAllBypassed = false;
};
