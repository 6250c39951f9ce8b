#include "model/EQ.h"

CEQ::CEQ() = default;
CEQ::~CEQ() = default;
void CEQ::InitInputEQ() {}
void CEQ::InitMicEQ() {}
void CEQ::InitOutputEQ() {}
void CEQ::InitEffectEQ() {}
CFilter* CEQ::GetHighPass() { return GetAt(GetSize() - 2); }
const CFilter* CEQ::GetHighPass() const { return GetAt(GetSize() - 2); }
CFilter* CEQ::GetLowPass() { return GetAt(GetSize() - 1); }
const CFilter* CEQ::GetLowPass() const { return GetAt(GetSize() - 1); }
void CEQ::SetGraphRect(const Rect&) {}
void CEQ::SumCurve() {}
void CEQ::SumCrossoverCurve() {}
CEQ& CEQ::CopyFrom(const CEQ&) { return *this; }
void CEQ::WriteXoverFields(BYTE*) const {}
void CEQ::WriteInputXoverFields(BYTE*) const {}
void CEQ::WriteEffectXoverFields(BYTE*) const {}
void CEQ::Store(ArchiveWriter&) const {}
bool CEQ::Load(ArchiveReader&) { return false; }
CFilter& CEQ::Append() { return *m_filters.emplace_back(std::make_unique<CFilter>()); }
void CEQ::AppendBands(const int*, int, int, bool) {}
void CEQ::AppendCrossovers(int, int, int) {}
void CEQ::SumRange(int, int) {}
