#include "model/Filter.h"

#include "model/Archive.h"

CFilter::CFilter() = default;
CFilter& CFilter::operator=(const CFilter&) { return *this; }
int CFilter::GetFreq() const { return m_bGeqMode ? m_nGeqFreq : m_nFreq; }
int CFilter::GetFreqAlt() const { return GetFreq(); }
int CFilter::GetGainIndex() const { return kEqGainZero; }
int CFilter::GetWidthIndex() const { return 0; }
bool CFilter::IsBypassed() const { return m_bAllBypass ? true : m_bBypass; }
std::string CFilter::GetFreqText() const { return {}; }
std::string CFilter::GetGainText() const { return {}; }
std::string CFilter::GetWidthText() const { return {}; }
std::string CFilter::GetXoverKindName() const { return {}; }
std::string CFilter::GetShelfSlopeName() const { return {}; }
std::string CFilter::GetXoverSlopeName() const { return {}; }
std::string CFilter::GetTypeName() const { return {}; }
void CFilter::SetFreq(int hz) { m_nFreq = hz; }
void CFilter::SetGeqFreq(int hz) { m_nGeqFreq = hz; }
void CFilter::SetType(int type) { m_nType = type; }
void CFilter::SetSlope(int slope) { m_nSlope = slope; }
void CFilter::SetXoverKind(int kind) { m_nXoverKind = kind; }
void CFilter::SetWidthIndex(int) {}
void CFilter::SetGainIndex(int) {}
void CFilter::SetBypass(bool) {}
void CFilter::SetAllBypass(bool) {}
void CFilter::SetGeqMode(bool) {}
void CFilter::SetWidth(double) {}
void CFilter::SetGain(double) {}
void CFilter::SetGraphRect(const Rect&) {}
void CFilter::StepXoverFreq(bool) {}
EqBandRecord CFilter::ToDeviceBand() { return m_bandRecord; }
CFilter& CFilter::FromDeviceBand(const EqBandRecord&) { return *this; }
void CFilter::FromXoverFields(const BYTE*) {}
void CFilter::Store(ArchiveWriter&) const {}
bool CFilter::Load(ArchiveReader&) { return false; }
void CFilter::UpdateResponse() {}
bool CFilter::DesignSections(SectionCascade&) const { return false; }
void CFilter::CalcHandles() {}
void CFilter::CalcXoverHandles() {}
void CFilter::CalcWidthHandles() {}
void CFilter::BeginDrag(Point) {}
bool CFilter::DragMainHandle(Point) { return false; }
bool CFilter::DragWidthHandle(Point) { return true; }
bool CFilter::DragXoverHandle(Point, int) { return false; }
std::string CFilter::GetLabelText() { return {}; }
void CFilter::CalcPeakResponse(SectionCascade&) const {}
void CFilter::CalcShelfResponse(SectionCascade&) const {}
void CFilter::CalcHighPassResponse(SectionCascade&) const {}
void CFilter::CalcLowPassResponse(SectionCascade&) const {}
void CFilter::UpdatePolygonRows() {}
void CFilter::CalcGeometry() {}
void CFilter::ApplyShelfLimits() {}
