// One parametric band, shelf, high-pass or low-pass filter of a channel equaliser: its parameters with the
// bypass rules, its 8-byte device record, its 241-point response and its handles on the response graph.
#pragma once

#include "model/DataDefine.h"
#include "model/FilterSections.h"
#include "model/Geometry.h"

#include <array>
#include <string>

class ArchiveReader;
class ArchiveWriter;

inline constexpr int kPolygonPoints = kFreqGridSize + 2;
// Offsets of the plot inside the graph window: every box and curve point is in graph client pixels.
inline constexpr int kPlotLeft = 35;
inline constexpr int kPlotTop = 10;
// Shelves stay on their side of this frequency.
inline constexpr int kShelfSplitFreq = 2000;

// Device band record: type, slope, width (or slope), frequency, gain index; little-endian.
using EqBandRecord = std::array<BYTE, 8>;

// Offsets of the crossover fields in every channel block; a block is at least kXoverFieldsEnd bytes long.
inline constexpr int kXoverFieldsOffset = 16;
inline constexpr int kXoverFieldsEnd = 24;

// Size of one filter record in a program file.
inline constexpr std::size_t kFilterRecordSize = 60;

// Locale-independent "%.<decimals>f".
std::string FormatFixed(double v, int decimals);

class CFilter
{
public:
    CFilter();
    CFilter(const CFilter&) = delete;
    // Copies the parameters (frequency also into the sent frequency), keeps id, flags and GEQ state,
    // recomputes geometry and response and leaves the changed flag alone.
    CFilter& operator=(const CFilter& src);

    // ---- Getters ----
    int GetType() const { return m_nType; }
    int GetFreq() const;
    int GetFreqAlt() const;
    int GetSentFreq() const { return m_nSentFreq; }
    int GetGeqFreq() const { return m_nGeqFreq; }
    int GetGainIndex() const;
    // The gain index held beneath a bypass: what the band goes back to when the bypass is switched off.
    int GetStoredGainIndex() const;
    int GetWidthIndex() const;
    int GetXoverKind() const { return m_nXoverKind; }
    int GetSlope() const { return m_nSlope; }
    bool IsBypassed() const;
    bool IsChanged() const { return m_bChanged; }
    bool IsShown() const { return m_bShown; }
    double GetGain() const { return m_dGain; }
    double GetWidth() const { return m_dWidth; }
    double GetGeqWidth() const { return m_dGeqWidth; }
    bool IsBand() const { return m_bIsBand; }
    bool IsGeqMode() const { return m_bGeqMode; }
    bool IsGeqFreqSet() const { return m_bGeqFreqSet; }
    bool GetOwnBypass() const { return m_bBypass; }
    bool GetAllBypassOverride() const { return m_bAllBypass; }
    int GetId() const { return m_nId; }
    int GetPlotWidth() const { return m_nPlotWidth; }
    int GetPlotHeight() const { return m_nPlotHeight; }

    // Texts nothing on screen uses; kept for completeness.
    std::string GetFreqText() const;
    std::string GetGainText() const;
    std::string GetWidthText() const;
    std::string GetXoverKindName() const;
    std::string GetShelfSlopeName() const;
    std::string GetXoverSlopeName() const;
    std::string GetTypeName() const;

    // ---- Setters (never send anything; the change scan reads the changed flag) ----
    void SetFreq(int hz);
    void SetGeqFreq(int hz);
    void SetType(int type);
    void SetSlope(int slope);
    void SetXoverKind(int kind);
    void SetWidthIndex(int index);
    void SetGainIndex(int index);
    void SetBypass(bool bypass);
    void SetAllBypass(bool on);
    void SetGeqMode(bool mode);
    void SetIsBand(bool band) { m_bIsBand = band; }
    CFilter& SetId(int id)
    {
        m_nId = id;
        return *this;
    }
    void SetWidth(double octaves);
    void SetGain(double db);
    void SetShown(bool shown) { m_bShown = shown; }
    // Frequency the processor last received for this crossover (as read back); stored as it is, no mark.
    void SetSentFreq(int hz) { m_nSentFreq = hz; }
    // Frames the filter again, as it stands (a crossover steps from its sent frequency to its set one).
    void MarkChanged() { m_bChanged = true; }

    // ---- Graph, device and change scan ----
    void SetGraphRect(const Rect& plot);
    void StepXoverFreq(bool keep);
    EqBandRecord ToDeviceBand();
    const EqBandRecord& GetBandRecord() const { return m_bandRecord; }
    CFilter& FromDeviceBand(const EqBandRecord& record);
    // Reads the crossover fields at offset 16 of a channel block (at least kXoverFieldsEnd bytes).
    void FromXoverFields(const BYTE* block);

    // ---- Program files: the filter record, 60 bytes ----
    // Storing leaves the changed flag alone, so a save never keeps an edit from the processor.
    void Store(ArchiveWriter& ar) const;
    // False on a short record, and then nothing changes. Fields are held to their legal ranges.
    bool Load(ArchiveReader& ar);

    // ---- Response ----
    void UpdateResponse();
    const ResponseCurve& GetResponse() const { return m_response; }
    const std::array<Point, kPolygonPoints>& GetPolygon() const { return m_polygon; }
    // The sections of the present response; false when the response is flat whatever the grid point.
    bool DesignSections(SectionCascade& out) const;

    // ---- Handles, drags and label ----
    void CalcHandles();
    void CalcXoverHandles();
    void CalcWidthHandles();
    void BeginDrag(Point pointer);
    bool DragMainHandle(Point pointer);
    bool DragWidthHandle(Point pointer);
    bool DragXoverHandle(Point pointer, int otherCornerFreq);
    std::string GetLabelText();

    const Rect& GetMainBox() const { return m_rcMain; }
    const Rect& GetLeftWidthBox() const { return m_rcLeftWidth; }
    const Rect& GetRightWidthBox() const { return m_rcRightWidth; }
    const Rect& GetLabelBox() const { return m_rcLabel; }
    const std::string& GetLabel() const { return m_strLabel; }
    Point GetGrabOffset() const { return m_ptGrab; }

    // Pointer state owned by the graph.
    bool IsMainHovered() const { return m_bMainHovered; }
    bool IsLeftHovered() const { return m_bLeftHovered; }
    bool IsRightHovered() const { return m_bRightHovered; }
    bool IsMainDragged() const { return m_bMainDragged; }
    bool IsLeftDragged() const { return m_bLeftDragged; }
    bool IsRightDragged() const { return m_bRightDragged; }
    void SetMainHovered(bool b) { m_bMainHovered = b; }
    void SetLeftHovered(bool b) { m_bLeftHovered = b; }
    void SetRightHovered(bool b) { m_bRightHovered = b; }
    void SetMainDragged(bool b) { m_bMainDragged = b; }
    void SetLeftDragged(bool b) { m_bLeftDragged = b; }
    void SetRightDragged(bool b) { m_bRightDragged = b; }

private:
    void CalcPeakResponse(SectionCascade& out) const;
    void CalcShelfResponse(SectionCascade& out) const;
    void CalcHighPassResponse(SectionCascade& out) const;
    void CalcLowPassResponse(SectionCascade& out) const;
    void UpdatePolygonRows();
    void CalcGeometry();
    void Mark() { m_bChanged = true; }
    void ApplyShelfLimits();

    ResponseCurve m_response{};
    Point m_ptGrab;
    int m_nLeftWidthGrab = 0;
    int m_nRightWidthGrab = 0;
    Rect m_rcMain, m_rcLeftWidth, m_rcRightWidth;
    bool m_bMainHovered = false, m_bLeftHovered = false, m_bRightHovered = false;
    bool m_bMainDragged = false, m_bLeftDragged = false, m_bRightDragged = false;
    int m_nType = FilterPeq;
    int m_nFreq = 1000;
    int m_nGeqFreq = 1000;
    int m_nSentFreq = kFreqMin;
    double m_dGain = 0.0;
    bool m_bBypass = true;
    bool m_bAllBypass = false;
    bool m_bSavedAllBypass = false;
    double m_dWidth = 0.3;
    double m_dGeqWidth = 0.22;
    int m_nXoverKind = XoverLinkwitzRiley;
    int m_nSlope = 0;
    int m_nId = 0;
    int m_nPlotWidth = 0;
    int m_nPlotHeight = 0;
    bool m_bIsBand = true;
    bool m_bShown = true;
    bool m_bChanged = false;
    EqBandRecord m_bandRecord{};
    bool m_bGeqMode = false;
    std::array<Point, kPolygonPoints> m_polygon{};
    Rect m_rcLabel;
    std::string m_strLabel;
    bool m_bGeqFreqSet = false;
};
