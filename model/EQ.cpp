/*
 * Keeps one channel's filters in a list whose bands come first and whose high-pass and low-pass
 * are always the last two entries. The crossover getters, the summed curves, WriteBands and
 * ReadBlock all rely on that order. An Init method appends a layout, SetGraphRect sizes every
 * filter and the summed curve, and SumRange adds the filters' dB responses per grid point. Device
 * blocks carry the band records and the eight crossover bytes, and program files carry the filter
 * records in list order.
 */
#include "model/EQ.h"

#include "model/Archive.h"
#include "model/DeviceImage.h"

#include <algorithm>

namespace {

struct XoverCodes
{
    int hpKind, hpSlope, lpKind, lpSlope;
};

// Bytes 16-23 hold the high-pass sent frequency in two bytes, its kind and its slope, then the
// same for the low-pass. The sent frequency goes out rather than the set one, so a crossover that
// is still stepping reports where it stands.
void WriteFields(BYTE* block, const CFilter& hp, const CFilter& lp, const XoverCodes& codes)
{
    BYTE* p = block + kXoverFieldsOffset;
    PutU16(p, hp.GetSentFreq());
    p[2] = static_cast<BYTE>(codes.hpKind);
    p[3] = static_cast<BYTE>(codes.hpSlope);
    PutU16(p + 4, lp.GetSentFreq());
    p[6] = static_cast<BYTE>(codes.lpKind);
    p[7] = static_cast<BYTE>(codes.lpSlope);
}

constexpr int kForcedKind = XoverButterworth;
constexpr int kForcedSlope = 3; // 48 dB/octave

} // namespace

CEQ::CEQ() = default;
CEQ::~CEQ() = default;

// The vector owns the filter, and the reference stays valid as the vector grows, since only the
// pointer moves.
CFilter& CEQ::Append() { return *m_filters.emplace_back(std::make_unique<CFilter>()); }

void CEQ::AppendBands(const int* freqs, int count, int firstId, bool setGeqFreq)
{
    for (int i = 0; i < count; ++i) {
        CFilter& f = Append();
        // SetFreq raises the changed flag, so every appended band starts out changed.
        f.SetId(firstId + i).SetFreq(freqs[i]);
        if (setGeqFreq)
            f.SetGeqFreq(freqs[i]);
    }
}

void CEQ::AppendCrossovers(int kind, int slope, int id)
{
    // Both crossovers share one id. SetIsBand(false) precedes SetFreq so that SetFreq's geometry
    // takes the crossover path, and the high-pass opens at kFreqMin while the low-pass opens at
    // kFreqMax.
    for (const int type : {int(FilterHighPass), int(FilterLowPass)}) {
        CFilter& f = Append();
        f.SetType(type);
        f.SetIsBand(false);
        f.SetFreq(type == FilterHighPass ? kFreqMin : kFreqMax);
        f.SetSlope(slope);
        f.SetXoverKind(kind);
        f.SetId(id);
    }
}

void CEQ::InitInputEQ()
{
    AppendBands(InEqDefaultFreqs.data(), static_cast<int>(InEqDefaultFreqs.size()), 1, false);
    AppendCrossovers(XoverButterworth, 3, 2);
}

void CEQ::InitMicEQ()
{
    AppendBands(InEqDefaultFreqs.data(), static_cast<int>(InEqDefaultFreqs.size()), 3, false);
    AppendCrossovers(XoverButterworth, 3, 2);
}

void CEQ::InitOutputEQ()
{
    AppendBands(OutEqDefaultFreqs.data(), static_cast<int>(OutEqDefaultFreqs.size()), 4, true);
    AppendCrossovers(XoverLinkwitzRiley, 0, 2);
}

void CEQ::InitEffectEQ()
{
    AppendBands(InEqDefaultFreqs.data(), 3, 22, false);
    AppendCrossovers(XoverButterworth, 3, 21);
}

// With fewer than two filters there is no crossover pair, and null comes back.
CFilter* CEQ::GetHighPass() { return GetSize() >= 2 ? GetAt(GetSize() - 2) : nullptr; }
const CFilter* CEQ::GetHighPass() const { return GetSize() >= 2 ? GetAt(GetSize() - 2) : nullptr; }
CFilter* CEQ::GetLowPass() { return GetSize() >= 2 ? GetAt(GetSize() - 1) : nullptr; }
const CFilter* CEQ::GetLowPass() const { return GetSize() >= 2 ? GetAt(GetSize() - 1) : nullptr; }

void CEQ::SetGraphRect(const Rect& plot)
{
    m_nPlotHeight = plot.Height();
    m_nPlotWidth = plot.Width();
    for (int i = 0; i < kFreqGridSize; ++i)
        m_sumPoints[static_cast<std::size_t>(i)] = {
            FreqToX(FreqGrid[static_cast<std::size_t>(i)], m_nPlotWidth) + kPlotLeft, m_nPlotHeight / 2};
    for (auto& f : m_filters)
        f->SetGraphRect(plot);
}

void CEQ::SumRange(int first, int last)
{
    for (std::size_t i = 0; i < kFreqGridSize; ++i) {
        double sum = 0.0;
        // Sums the dB responses, so +3 and -1 give +2 at that grid point. The lower bound is
        // raised to 0 for lists shorter than two.
        for (int k = std::max(first, 0); k < last; ++k)
            sum += m_filters[static_cast<std::size_t>(k)]->GetResponse()[i];
        m_sumPoints[i].y = DbToY(sum, m_nPlotHeight) + kPlotTop;
        m_sumPointsF[i].y = static_cast<float>(DbToYF(sum, m_nPlotHeight) + kPlotTop);
    }
}

void CEQ::SumCurve() { SumRange(0, GetSize()); }

void CEQ::SumCrossoverCurve() { SumRange(GetSize() - 2, GetSize()); }

CEQ& CEQ::CopyFrom(const CEQ& other)
{
    // Copies only as many filters as both hold, through CFilter's assignment.
    const int n = std::min(GetSize(), other.GetSize());
    for (int i = 0; i < n; ++i)
        *GetAt(i) = *other.GetAt(i);
    return *this;
}

void CEQ::WriteXoverFields(BYTE* block) const
{
    const CFilter* hp = GetHighPass();
    const CFilter* lp = GetLowPass();
    if (hp && lp)
        WriteFields(block, *hp, *lp, {hp->GetXoverKind(), hp->GetSlope(), lp->GetXoverKind(), lp->GetSlope()});
}

void CEQ::WriteInputXoverFields(BYTE* block) const
{
    const CFilter* hp = GetHighPass();
    const CFilter* lp = GetLowPass();
    if (hp && lp)
        WriteFields(block, *hp, *lp, {kForcedKind, kForcedSlope, kForcedKind, kForcedSlope});
}

void CEQ::WriteEffectXoverFields(BYTE* block) const { WriteInputXoverFields(block); }

void CEQ::WriteBands(BYTE* block, std::size_t bandsOffset, int bandCount)
{
    // The bound GetSize() - 2 leaves the crossovers out. ToDeviceBand caches the record in the
    // filter, so this method is not const.
    for (int k = 0; k < bandCount && k < GetSize() - 2; ++k) {
        const EqBandRecord r = GetAt(k)->ToDeviceBand();
        std::copy(r.begin(), r.end(), block + bandsOffset + kBandRecordSize * static_cast<std::size_t>(k));
    }
}

void CEQ::ReadBlock(const BYTE* block, std::size_t bandsOffset, int bandCount)
{
    for (int k = 0; k < bandCount && k < GetSize() - 2; ++k) {
        EqBandRecord r{};
        std::copy_n(block + bandsOffset + kBandRecordSize * static_cast<std::size_t>(k), r.size(), r.begin());
        GetAt(k)->FromDeviceBand(r);
    }
    if (GetSize() >= 2) {
        GetHighPass()->FromXoverFields(block);
        GetLowPass()->FromXoverFields(block);
    }
}

void CEQ::Store(ArchiveWriter& ar) const
{
    for (const auto& f : m_filters)
        f->Store(ar);
}

bool CEQ::Load(ArchiveReader& ar)
{
    // Records have a fixed size: a short input is known before any filter changes.
    if (!ar.Ok() || ar.Remaining() < kFilterRecordSize * m_filters.size()) {
        ar.MarkFailed();
        return false;
    }
    for (auto& f : m_filters)
        f->Load(ar);
    return ar.Ok();
}
