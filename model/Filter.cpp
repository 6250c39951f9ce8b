/*
 * Holds one equaliser filter's parameters and converts them between the setters, the device band
 * record, the crossover bytes of a channel block and the program-file record, clamping values that
 * come from outside. Most setters change a parameter, recompute geometry and response, and raise
 * the changed flag. FromDeviceBand, FromXoverFields and operator= leave that flag alone. A
 * crossover keeps a set and a sent frequency, and StepXoverFreq moves the sent one towards the set
 * one by octaves.
 */
#include "model/Filter.h"

#include "model/Archive.h"
#include "model/DeviceImage.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

int ClampFreq(int hz) { return std::clamp(hz, kFreqMin, kFreqMax); }

// A high-pass or low-pass is limited by kXoverSlopeCount and any other type by kShelfSlopeCount;
// the highest legal code is one less than the count.
int BandSlopeMax(int type)
{
    return type == FilterHighPass || type == FilterLowPass ? kXoverSlopeCount - 1 : kShelfSlopeCount - 1;
}

} // namespace

std::string FormatFixed(double v, int decimals)
{
    // std::to_chars ignores the locale, and the text ends at r.ptr, not at a terminator.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

CFilter::CFilter() = default;

CFilter& CFilter::operator=(const CFilter& src)
{
    if (this == &src)
        return *this;
    m_nType = src.m_nType;
    m_dGain = src.m_dGain;
    m_bBypass = src.m_bBypass;
    m_bAllBypass = src.m_bAllBypass;
    m_dGeqWidth = src.m_dGeqWidth;
    m_dWidth = src.m_dWidth;
    m_nFreq = src.m_nFreq;
    // The copy's sent frequency matches its set one, so StepXoverFreq finds nothing to step for a
    // copied crossover.
    m_nSentFreq = src.m_nFreq;
    m_nXoverKind = src.m_nXoverKind;
    m_nSlope = src.m_nSlope;
    ApplyShelfLimits();
    CalcGeometry();
    UpdateResponse();
    return *this;
}

// ---- Getters ---------------------------------------------------------------------------------------------

int CFilter::GetFreq() const { return m_bGeqMode ? m_nGeqFreq : m_nFreq; }
int CFilter::GetFreqAlt() const { return GetFreq(); }

// A bypassed band reports kEqGainZero, while m_dGain keeps the stored gain for when the bypass is
// lifted.
int CFilter::GetGainIndex() const { return IsBypassed() ? kEqGainZero : GetStoredGainIndex(); }

int CFilter::GetStoredGainIndex() const
{
    // Rounds (gain + 20) * 10 to an index: -20 dB gives 0, 0 dB gives 200.5, truncated to 200, and
    // -3.4 dB gives 166.5, truncated to 166.
    return std::clamp(static_cast<int>((m_dGain + 20.0) * 100.0 / 10.0 + 0.5), 0, kEqGainMax);
}

int CFilter::GetWidthIndex() const
{
    const double w = m_bGeqMode ? m_dGeqWidth : m_dWidth;
    // Width 0.30 gives 30.5, truncated to 30, less 1 is 29; SetWidthIndex maps 29 back to 0.30.
    return std::clamp(static_cast<int>(w * 100.0 + 0.5) - 1, 0, kEqWidthMax);
}

bool CFilter::IsBypassed() const { return m_bAllBypass || m_bBypass; }

std::string CFilter::GetFreqText() const { return std::to_string(GetFreq()); }
std::string CFilter::GetGainText() const { return IsBypassed() ? std::string("0.0") : FormatFixed(m_dGain, 1); }
std::string CFilter::GetWidthText() const { return FormatFixed(m_bGeqMode ? m_dGeqWidth : m_dWidth, 2); }
std::string CFilter::GetXoverKindName() const { return std::string(XoverKindShortName(m_nXoverKind)); }
std::string CFilter::GetShelfSlopeName() const { return std::string(ShelfSlopeName(m_nSlope)); }
std::string CFilter::GetXoverSlopeName() const { return std::string(XoverSlopeName(m_nSlope)); }
std::string CFilter::GetTypeName() const
{
    return m_bGeqMode ? std::string("GEQ") : std::string(FilterTypeName(m_nType));
}

// ---- Setters ---------------------------------------------------------------------------------------------

void CFilter::CalcGeometry()
{
    if (m_bIsBand)
        CalcHandles();
    else
        CalcXoverHandles();
}

void CFilter::ApplyShelfLimits()
{
    // A low shelf above 2000 Hz comes down to 2000, and a high shelf below it goes up to 2000;
    // other types are untouched.
    if (m_nType == FilterLowShelf && m_nFreq > kShelfSplitFreq)
        m_nFreq = kShelfSplitFreq;
    else if (m_nType == FilterHighShelf && m_nFreq < kShelfSplitFreq)
        m_nFreq = kShelfSplitFreq;
}

void CFilter::SetFreq(int hz)
{
    // Only the set frequency changes; for a crossover the sent one follows later through
    // StepXoverFreq.
    m_nFreq = ClampFreq(hz);
    CalcGeometry();
    UpdateResponse();
    Mark();
}

void CFilter::SetGeqFreq(int hz)
{
    m_nGeqFreq = ClampFreq(hz);
    m_bGeqFreqSet = true;
}

void CFilter::SetType(int type)
{
    m_nType = type;
    // A low-pass's sent frequency jumps to the top, matching the kFreqMax that AppendCrossovers
    // sets.
    if (type == FilterLowPass)
        m_nSentFreq = kFreqMax;
    CalcHandles();
    UpdateResponse();
    Mark();
}

void CFilter::SetSlope(int slope)
{
    m_nSlope = slope;
    UpdateResponse();
    Mark();
}

void CFilter::SetXoverKind(int kind)
{
    m_nXoverKind = kind;
    UpdateResponse();
    Mark();
}

void CFilter::SetWidthIndex(int index)
{
    // Index 0 gives 0.01 octave and each step adds 0.01, so 29 gives 0.30; in GEQ mode the GEQ
    // width is the one written.
    const double w = std::clamp(index, 0, kEqWidthMax) * 0.01 + 0.01;
    (m_bGeqMode ? m_dGeqWidth : m_dWidth) = w;
    if (m_bIsBand)
        CalcWidthHandles();
    UpdateResponse();
    Mark();
}

void CFilter::SetGainIndex(int index)
{
    m_dGain = EqGainIndexToDb(std::clamp(index, 0, kEqGainMax));
    // A 0 dB gain always bypasses the band; any other gain clears both its own bypass and the
    // all-bypass override.
    if (m_dGain == 0.0) {
        m_bBypass = true;
    } else {
        m_bBypass = false;
        m_bAllBypass = false;
    }
    if (m_bIsBand)
        CalcHandles();
    UpdateResponse();
    Mark();
}

void CFilter::SetBypass(bool bypass)
{
    m_bAllBypass = false;
    if (m_dGain == 0.0)
        return; // a 0 dB band stays bypassed
    m_bBypass = bypass;
    CalcGeometry();
    UpdateResponse();
    Mark();
}

void CFilter::SetAllBypass(bool on)
{
    // Turning the switch off releases every band it covers. Restoring the override held before the
    // switch went on would leave bands bypassed after on, an edit, on again and off.
    if (on) {
        m_bSavedAllBypass = m_bAllBypass;
        m_bAllBypass = true;
    } else {
        m_bAllBypass = false;
    }
    // With its own bypass on, the band is flat whatever the override, so there is nothing to
    // redraw or mark.
    if (m_bBypass)
        return;
    CalcGeometry();
    UpdateResponse();
    Mark();
}

void CFilter::SetGeqMode(bool mode)
{
    m_bGeqMode = mode;
    // Entering or leaving GEQ mode resets the band to 0 dB and bypassed at its GEQ frequency;
    // leaving also restores the 0.3-octave width.
    m_nFreq = m_nGeqFreq;
    m_dGain = 0.0;
    m_bBypass = m_bAllBypass = m_bSavedAllBypass = true;
    if (!mode)
        m_dWidth = 0.3;
    CalcHandles();
    CalcWidthHandles();
    UpdateResponse();
    Mark();
}

void CFilter::SetWidth(double octaves)
{
    m_dWidth = std::isfinite(octaves) ? std::clamp(octaves, 0.01, 3.0) : 0.3;
    CalcGeometry();
    UpdateResponse();
    Mark();
}

void CFilter::SetGain(double db)
{
    m_dGain = std::isfinite(db) ? std::clamp(db, -20.0, 10.0) : 0.0;
    CalcGeometry();
    UpdateResponse();
    Mark();
}

// ---- Graph, device and change scan -------------------------------------------------------------------------

void CFilter::SetGraphRect(const Rect& plot)
{
    m_nPlotWidth = plot.Width();
    m_nPlotHeight = plot.Height();
    CalcGeometry();
    const int zeroRow = DbToY(0.0, m_nPlotHeight) + kPlotTop;
    // The polygon's first and last points sit on the 0 dB row at the plot's edges, closing the
    // filled shape; the inner points get only their x here.
    m_polygon.front() = {kPlotLeft, zeroRow};
    m_polygon.back() = {m_nPlotWidth + kPlotLeft, zeroRow};
    for (int i = 0; i < kFreqGridSize; ++i)
        m_polygon[static_cast<std::size_t>(i + 1)].x =
            FreqToX(FreqGrid[static_cast<std::size_t>(i)], m_nPlotWidth) + kPlotLeft;
    UpdateResponse();
}

// Moves the sent frequency one octave per call towards the set one. With set 1000 and sent 100,
// the sent value becomes 200, 400, 800, then 1000, since 1000/800 is 1 in integer division and
// 1.25 is above 0.5. Going down from sent 1000 to set 100 gives 500, 250, 125, then 100. Bands,
// and crossovers already at their set frequency, only take keep as their changed flag.
void CFilter::StepXoverFreq(bool keep)
{
    if (m_bIsBand || m_nFreq == m_nSentFreq) {
        m_bChanged = keep;
        return;
    }
    m_bChanged = true;
    if (m_nSentFreq <= 0) {
        // Nothing to step from: the set frequency goes out at once.
        m_nSentFreq = m_nFreq;
    } else if (m_nFreq / m_nSentFreq >= 2) {
        m_nSentFreq *= 2;
    } else if (static_cast<double>(m_nFreq) / m_nSentFreq <= 0.5) {
        m_nSentFreq /= 2;
    } else {
        m_nSentFreq = m_nFreq;
    }
}

EqBandRecord CFilter::ToDeviceBand()
{
    EqBandRecord r{};
    r[0] = static_cast<BYTE>(m_nType & 0xFF);
    r[1] = static_cast<BYTE>(m_nSlope & 0xFF);
    // A peaking band sends its width index in bytes 2-3; any other type repeats its slope code
    // there.
    PutU16(&r[2], m_nType == FilterPeq ? GetWidthIndex() : (m_nSlope & 0xFF));
    PutU16(&r[4], GetFreq());
    PutU16(&r[6], GetGainIndex());
    m_bandRecord = r;
    return r;
}

CFilter& CFilter::FromDeviceBand(const EqBandRecord& record)
{
    // The type is held to the band types, and the frequency, gain index and width fields are
    // clamped, so out-of-range fields land on the nearest legal value.
    m_nType = std::clamp<int>(record[0], FilterPeq, FilterHighShelf);
    m_nFreq = ClampFreq(GetS16(&record[4]));
    ApplyShelfLimits();
    m_bAllBypass = false;
    m_dGain = EqGainIndexToDb(std::clamp(GetS16(&record[6]), 0, kEqGainMax));
    m_bBypass = m_dGain == 0.0;
    // A shelf's width field carries its slope code; it becomes the width as it is.
    m_dWidth = EqWidthIndexToOctave(std::clamp(GetS16(&record[2]), 0, kEqWidthMax));
    m_bGeqMode = false;
    m_nSlope = std::clamp<int>(record[1], 0, BandSlopeMax(m_nType));
    return *this;
}

void CFilter::FromXoverFields(const BYTE* block)
{
    // The high-pass reads bytes 16-19 of the block and the low-pass bytes 20-23; band types return
    // untouched.
    int at = 0;
    if (m_nType == FilterHighPass)
        at = kXoverFieldsOffset;
    else if (m_nType == FilterLowPass)
        at = kXoverFieldsOffset + 4;
    else
        return;
    m_nFreq = ClampFreq(GetS16(block + at));
    // Sent equals set, so the read-back crossover has nothing to step, and the changed flag is
    // left alone.
    m_nSentFreq = m_nFreq;
    m_nXoverKind = std::clamp<int>(block[at + 2], XoverLinkwitzRiley, XoverButterworth);
    m_nSlope = std::clamp<int>(block[at + 3], 0, kXoverSlopeCount - 1);
    CalcXoverHandles();
    UpdateResponse();
}

// ---- Program files -----------------------------------------------------------------------------------------

void CFilter::Store(ArchiveWriter& ar) const
{
    ar.WriteInt(m_nType);
    ar.WriteInt(m_nFreq);
    ar.WriteInt(m_nGeqFreq);
    // A crossover's series may still be on its way, or never started offline: the file keeps where it ends.
    ar.WriteInt(m_bIsBand ? m_nSentFreq : m_nFreq);
    ar.WriteDouble(m_dGain);
    ar.WriteBool(m_bAllBypass);
    ar.WriteBool(m_bBypass);
    ar.WriteDouble(m_dWidth);
    ar.WriteDouble(m_dGeqWidth);
    ar.WriteInt(m_nXoverKind);
    ar.WriteInt(m_nSlope);
    ar.WriteInt(m_nId);
}

bool CFilter::Load(ArchiveReader& ar)
{
    int type = 0, freq = 0, geqFreq = 0, sentFreq = 0, kind = 0, slope = 0, id = 0;
    double gain = 0.0, width = 0.0, geqWidth = 0.0;
    bool allBypass = false, bypass = false;
    // The record's size is checked first and the fields go into locals, so a short record changes
    // nothing.
    if (ar.Remaining() < kFilterRecordSize) {
        ar.MarkFailed();
        return false;
    }
    ar.ReadInt(type);
    ar.ReadInt(freq);
    ar.ReadInt(geqFreq);
    ar.ReadInt(sentFreq);
    ar.ReadDouble(gain);
    ar.ReadBool(allBypass);
    ar.ReadBool(bypass);
    ar.ReadDouble(width);
    ar.ReadDouble(geqWidth);
    ar.ReadInt(kind);
    ar.ReadInt(slope);
    ar.ReadInt(id);
    if (!ar.Ok())
        return false;

    // A file is outside input: every field is held to its legal range. The layout fixes a crossover's type,
    // since the slot, not the type, says which crossover fields it travels in.
    if (m_bIsBand)
        m_nType = std::clamp(type, int(FilterPeq), int(FilterHighShelf));
    m_nFreq = ClampFreq(freq);
    m_nGeqFreq = ClampFreq(geqFreq);
    // A crossover loaded from a file goes out at its set frequency; older files kept the last one sent.
    m_nSentFreq = m_bIsBand ? ClampFreq(sentFreq) : m_nFreq;
    m_dGain = std::isfinite(gain) ? std::clamp(gain, -20.0, 10.0) : 0.0;
    m_bAllBypass = allBypass;
    m_bBypass = bypass || m_dGain == 0.0;
    m_dWidth = std::isfinite(width) ? std::clamp(width, 0.01, 3.0) : 0.3;
    m_dGeqWidth = std::isfinite(geqWidth) ? std::clamp(geqWidth, 0.01, 3.0) : 0.22;
    m_nXoverKind = std::clamp(kind, int(XoverLinkwitzRiley), int(XoverButterworth));
    // The slope limit follows the type, which for a crossover is the one its layout gave it.
    m_nSlope = std::clamp(slope, 0, BandSlopeMax(m_nType));
    m_nId = id;
    ApplyShelfLimits();
    // A loaded filter starts unchanged; MarkChanged raises the flag when it must be framed again.
    m_bChanged = false;
    if (m_bIsBand) {
        CalcHandles();
        CalcWidthHandles();
    } else {
        CalcXoverHandles();
    }
    UpdateResponse();
    return true;
}
