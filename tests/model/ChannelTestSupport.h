// Helpers for the channel tests: writing band and crossover records into a block by hand.
#pragma once

#include "model/DataDefine.h"
#include "model/Audio_EffectData.h"
#include "model/DeviceImage.h"

#include <algorithm>
#include <cstring>

#include <cstddef>
#include <cstdint>

namespace channel_test {

inline void Put16(BYTE* p, int v)
{
    p[0] = static_cast<BYTE>(v & 0xFF);
    p[1] = static_cast<BYTE>((v >> 8) & 0xFF);
}

inline int Get16(const BYTE* p) { return p[0] | (p[1] << 8); }

// A band record as the processor sends it; bytes 2-3 carry the width index for a PEQ band and the slope
// again for a shelf.
inline void PutBand(BYTE* rec, int type, int slope, int width, int freq, int gainIndex)
{
    rec[0] = static_cast<BYTE>(type);
    rec[1] = static_cast<BYTE>(slope);
    Put16(rec + 2, type == 0 ? width : slope);
    Put16(rec + 4, freq);
    Put16(rec + 6, gainIndex);
}

inline void PutXover(BYTE* block, int hpFreq, int hpKind, int hpSlope, int lpFreq, int lpKind, int lpSlope)
{
    Put16(block + 16, hpFreq);
    block[18] = static_cast<BYTE>(hpKind);
    block[19] = static_cast<BYTE>(hpSlope);
    Put16(block + 20, lpFreq);
    block[22] = static_cast<BYTE>(lpKind);
    block[23] = static_cast<BYTE>(lpSlope);
}

// A legal band k with values that differ from band to band and from channel to channel (seed).
inline void PutVariedBand(BYTE* rec, int k, int seed)
{
    switch ((k + seed) % 3) {
    case 0: PutBand(rec, 0, 0, (7 * k + 3 * seed) % 300, 100 + 37 * k + seed, 150 + k + seed); break;
    case 1: PutBand(rec, 1, k % 2, 0, 200 + 11 * k + seed, 180 + k); break;          // low shelf at most 2000 Hz
    default: PutBand(rec, 2, (k + 1) % 2, 0, 3000 + 101 * k + seed, 220 + k); break; // high shelf at least 2000 Hz
    }
}

// Legal blocks with distinct values in every field; decoding and re-encoding one gives it back.
inline InBlock LegalInBlock(int seed)
{
    InBlock b{};
    std::memcpy(b.data(), "Music-X", 7);
    b[7] = static_cast<BYTE>('0' + seed);
    b[8] = static_cast<BYTE>(20 + seed);
    b[9] = static_cast<BYTE>(60 + seed);
    b[10] = 0x31;
    b[11] = 4;
    b[12] = 5;
    b[13] = 6;
    b[14] = static_cast<BYTE>(10 + seed);
    b[15] = 3;
    PutXover(b.data(), 80 + seed, 2, 3, 12000 + seed, 2, 3);
    for (int k = 0; k < 16; ++k)
        PutVariedBand(b.data() + 24 + 8 * k, k, seed);
    return b;
}

inline OutBlock LegalOutBlock(int seed)
{
    OutBlock b{};
    std::memcpy(b.data(), "Out", 3);
    b[3] = static_cast<BYTE>('1' + seed);
    Put16(&b[8], 60 + seed);              // threshold
    b[10] = static_cast<BYTE>(7 + seed);  // attack
    b[11] = static_cast<BYTE>(seed % 6);  // release
    Put16(&b[12], 500 + seed);            // delay: needs both bytes
    b[14] = static_cast<BYTE>(30 + seed); // gain
    PutXover(b.data(), 120 + seed, seed % 3, seed % 4, 9000 + seed, (seed + 1) % 3, (seed + 2) % 4);
    for (std::size_t i = 0; i < 4; ++i) {
        b[24 + i] = static_cast<BYTE>(10 * i + seed);
        b[28 + i] = static_cast<BYTE>((i + seed) % 2);
    }
    for (int k = 0; k < 7; ++k)
        PutVariedBand(b.data() + 32 + 8 * k, k, seed);
    return b;
}

inline EffectBlock LegalEffectBlock()
{
    EffectBlock b{};
    for (std::size_t i = 0; i < 16; ++i)
        b[i] = static_cast<BYTE>(std::min<int>(kEffectParamMax[i], 3 * static_cast<int>(i) + 1));
    PutXover(b.data(), 60, 2, 3, 15000, 2, 3);
    for (int k = 0; k < 3; ++k)
        PutVariedBand(b.data() + 24 + 8 * k, k, 5);
    return b;
}

} // namespace channel_test
