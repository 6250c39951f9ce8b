#include "model/ReleaseText.h"

#include "model/DataDefine.h"

#include <algorithm>

std::string LimitReleaseText(int attackIndex, int releaseIndex)
{
    const int attack = std::clamp(attackIndex, 0, kLimitAttackMax);
    const int factor = LimitReleaseFactor(releaseIndex);
    std::string time;
    if (attack <= 6) {
        // Attacks below 1 ms come in tenths (0.3-0.9 ms); counting in tenths keeps the text exact.
        const int tenths = (attack + 3) * factor;
        time = std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10);
    } else {
        time = std::to_string((attack - 6) * factor);
    }
    return std::to_string(factor) + "X(" + time + "ms)";
}
