// The equaliser of one channel: its bands, then the high-pass and the low-pass filter, in that order.
#pragma once

#include "model/Filter.h"
#include "model/Geometry.h"

#include <array>
#include <memory>
#include <vector>

class CEQ
{
public:
    CEQ();
    ~CEQ();
    CEQ(const CEQ&) = delete;
    CEQ& operator=(const CEQ&) = delete;

    // Layouts; each appends to an empty equaliser.
    void InitInputEQ();  // Music inputs A and B: 16 bands (ids 1-16), Butterworth 48 dB crossovers
    void InitMicEQ();    // MIC input C: 16 bands (ids 3-18), Butterworth 48 dB crossovers
    void InitOutputEQ(); // each output: 7 bands (ids 4-10), crossovers kind 0, slope 0
    void InitEffectEQ(); // effect: 3 bands (ids 22-24), Butterworth 48 dB crossovers, id 21

    int GetSize() const { return static_cast<int>(m_filters.size()); }
    CFilter* GetAt(int i) { return m_filters[static_cast<std::size_t>(i)].get(); }
    const CFilter* GetAt(int i) const { return m_filters[static_cast<std::size_t>(i)].get(); }
    CFilter* operator[](int i) { return GetAt(i); }
    const CFilter* operator[](int i) const { return GetAt(i); }
    CFilter* GetHighPass();
    const CFilter* GetHighPass() const;
    CFilter* GetLowPass();
    const CFilter* GetLowPass() const;

    void SetGraphRect(const Rect& plot);
    void SumCurve();
    void SumCrossoverCurve();
    const std::array<Point, kFreqGridSize>& GetSumPoints() const { return m_sumPoints; }
    const std::array<PointF, kFreqGridSize>& GetSumPointsF() const { return m_sumPointsF; }
    int GetPlotHeight() const { return m_nPlotHeight; }
    int GetPlotWidth() const { return m_nPlotWidth; }

    // Filter i := other's filter i; both equalisers have the same layout. No changed flag is raised.
    CEQ& CopyFrom(const CEQ& other);

    // Bytes 16-23 of a channel block (at least kXoverFieldsEnd bytes): sent frequencies, kinds and slopes.
    void WriteXoverFields(BYTE* block) const;
    // Inputs and the effect always carry Butterworth 48 dB, whatever their filters hold.
    void WriteInputXoverFields(BYTE* block) const;
    void WriteEffectXoverFields(BYTE* block) const;

    // A channel block's band records: band k at bandsOffset + 8k, for the first bandCount bands.
    void WriteBands(BYTE* block, std::size_t bandsOffset, int bandCount);
    // Reads those band records back, then the crossovers from bytes 16-23.
    void ReadBlock(const BYTE* block, std::size_t bandsOffset, int bandCount);

    // Program files: the filter records in list order, no count.
    void Store(ArchiveWriter& ar) const;
    // False on a short input, and then no filter changes.
    bool Load(ArchiveReader& ar);

    int GetUserValue() const { return m_nUserValue; }
    void SetUserValue(int v) { m_nUserValue = v; }

private:
    CFilter& Append();
    void AppendBands(const int* freqs, int count, int firstId, bool setGeqFreq);
    void AppendCrossovers(int kind, int slope, int id);
    void SumRange(int first, int last);

    std::vector<std::unique_ptr<CFilter>> m_filters;
    std::array<Point, kFreqGridSize> m_sumPoints{};
    std::array<PointF, kFreqGridSize> m_sumPointsF{};
    int m_nPlotHeight = 0;
    int m_nPlotWidth = 0;
    int m_nUserValue = 0;
};
