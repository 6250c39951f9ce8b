#include "app/ModeRules.h"

#include <iterator>

namespace {

// The Chinese names of the modes are shown to Chinese users, their English twins to English users.
constexpr ModeRule kRules[] = {
    {0, -1, true, "", ""},                              // 0 Sing
    {2, 3, false, "Dance mode", "热舞模式"},            // 1 Dance: no effect or MIC page
    {2, 3, false, "Cinema mode", "影院模式"},           // 2 Cinema
    {4, 11, true, "Dance auto  mode", "热舞自动模式"},  // 3 Dance auto: no output page
    {4, 11, true, "Cinema auto  mode", "影院自动模式"}, // 4 Cinema auto
};

} // namespace

const ModeRule* ModeRuleOf(int mode)
{
    if (mode < 0 || mode >= static_cast<int>(std::size(kRules)))
        return nullptr;
    return &kRules[mode];
}
