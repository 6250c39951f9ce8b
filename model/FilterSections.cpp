#include "model/FilterSections.h"

double GridAngle(int i) { return 6.2831852 * FreqGrid[static_cast<std::size_t>(i)] / 96000.0; }
void EvaluateCascadeLiteral(const SectionCascade&, ResponseCurve& out) { out.fill(0.0); }
void EvaluateCascade(const SectionCascade&, ResponseCurve& out) { out.fill(0.0); }
