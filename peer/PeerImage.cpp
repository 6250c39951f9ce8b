#include "peer/PeerImage.h"

#include <algorithm>

namespace peer {
namespace {

constexpr std::array<int, 16> kInFreqs = {20,   33,   54,   88,   144,  236,   386,   632,
                                          1036, 1697, 2779, 4552, 7965, 10000, 15000, 20000};
constexpr std::array<int, 7> kOutFreqs = {47, 112, 266, 631, 1495, 3544, 8399};
constexpr int kFlatGain = 200;   // 0 dB
constexpr int kThirdOctave = 29; // width index of 0.3 octave

// The effect presets of the home page's four visible buttons; gains in 0.1 dB steps from -20 dB.
struct EffectCharacter
{
    int preset;
    std::array<int, 16> params;
    std::array<int, 3> freqs;
    std::array<int, 3> gains;
};
constexpr std::array<EffectCharacter, 4> kCharacters = {{
    {22, {60, 18, 12, 25, 55, 0, 30, 20, 90, 8, 35, 50, 100, 10, 35, 70}, {144, 2779, 7965}, {200, 215, 220}},
    {24, {75, 8, 4, 35, 30, 10, 30, 30, 40, 2, 15, 25, 45, 3, 15, 85}, {88, 1036, 4552}, {190, 200, 205}},
    {26, {50, 32, 25, 20, 60, 0, 30, 15, 180, 20, 55, 65, 200, 25, 55, 60}, {236, 2779, 10000}, {210, 190, 185}},
    {28, {40, 55, 60, 10, 80, 5, 30, 10, 240, 40, 70, 70, 250, 45, 70, 50}, {54, 1697, 15000}, {215, 200, 180}},
}};

void Put16(std::uint8_t* p, int v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

void PutBand(std::uint8_t* p, int freq, int gain)
{
    p[0] = 0; // PEQ
    p[1] = 0;
    Put16(p + 2, kThirdOctave);
    Put16(p + 4, freq);
    Put16(p + 6, gain);
}

void PutXover(std::uint8_t* block, int kind, int slope)
{
    Put16(block + 16, 20);
    block[18] = static_cast<std::uint8_t>(kind);
    block[19] = static_cast<std::uint8_t>(slope);
    Put16(block + 20, 20000);
    block[22] = static_cast<std::uint8_t>(kind);
    block[23] = static_cast<std::uint8_t>(slope);
}

void PutChannelName(std::uint8_t* block, std::string_view name)
{
    std::fill(block, block + 8, std::uint8_t{0});
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 8), block);
}

void FillInput(std::uint8_t* b, int input, int variant)
{
    static constexpr std::array<std::string_view, 3> names = {"A", "B", "C"};
    PutChannelName(b, names[static_cast<std::size_t>(input)]);
    b[8] = static_cast<std::uint8_t>(30 + variant % 11); // volume, below every maximum of 50
    b[9] = 50;
    b[10] = 0x00; // VOD, HDMI 1
    // 11-15: effect-mode bytes, auto decay and FBX all off
    PutXover(b, 2, 3); // inputs always carry Butterworth 48 dB
    for (std::size_t k = 0; k < kInFreqs.size(); ++k)
        PutBand(b + 24 + 8 * k, kInFreqs[k], k == 0 ? kFlatGain + variant : kFlatGain);
}

void FillOutput(std::uint8_t* b, int output, int variant)
{
    static constexpr std::array<std::array<std::uint8_t, 4>, 8> mix = {{
        {99, 0, 99, 0},
        {0, 99, 0, 99},
        {99, 99, 50, 50},
        {0, 0, 99, 99},
        {99, 0, 99, 0},
        {0, 99, 0, 99},
        {99, 0, 99, 0},
        {0, 99, 0, 99},
    }};
    const char name[2] = {static_cast<char>('1' + output), 0};
    PutChannelName(b, std::string_view(name, 1));
    Put16(b + 8, 80);                                     // limiter threshold +10 dB
    b[10] = 0;                                            // attack
    b[11] = 0;                                            // release
    Put16(b + 12, variant * 10);                          // delay index, at most 200
    b[14] = static_cast<std::uint8_t>(40 - variant % 11); // channel gain, 0 dB down to -10 dB
    b[15] = 0;
    PutXover(b, 0, 0);
    std::copy(mix[static_cast<std::size_t>(output)].begin(), mix[static_cast<std::size_t>(output)].end(), b + 24);
    std::fill(b + 28, b + 32, std::uint8_t{1});
    for (std::size_t k = 0; k < kOutFreqs.size(); ++k)
        PutBand(b + 32 + 8 * k, kOutFreqs[k], kFlatGain);
}

} // namespace

void SetNameField(std::uint8_t* field, std::string_view name)
{
    std::fill(field, field + kNameSize, std::uint8_t{0});
    std::copy_n(name.begin(), std::min(name.size(), kNameSize - 1), field);
}

EffectBlock FactoryEffectPreset(int n)
{
    // Parameters in block order: reverb direct, time, pre-delay, hi damp, volume; noise gate; effect volume;
    // echo hi damp; echo left delay, pre-delay, repeat; echo volume; echo right delay, pre-delay, repeat;
    // echo direct. Every value lies within its field's range (reverb time 0-60, hi damps 0-50, delays 0-250,
    // the rest 0-99 or 0-100); the effect volume stays below every maximum.
    std::array<int, 16> params = {
        50, 10 + 5 * (n % 11),   10 + n, 20, 40 + n, 0, 30, 20, 100 + 10 * (n % 16), 5 + n, 40,
        50, 100 + 10 * (n % 16), 5 + n,  40, 60};
    std::array<int, 3> freqs = {kInFreqs[0], kInFreqs[1], kInFreqs[2]};
    std::array<int, 3> gains = {kFlatGain, kFlatGain, kFlatGain};
    if (const auto c = std::find_if(kCharacters.begin(), kCharacters.end(),
                                    [n](const EffectCharacter& e) { return e.preset == n; });
        c != kCharacters.end()) {
        params = c->params;
        freqs = c->freqs;
        gains = c->gains;
    }
    EffectBlock e{};
    for (std::size_t i = 0; i < params.size(); ++i)
        e[i] = static_cast<std::uint8_t>(params[i]);
    PutXover(e.data(), 2, 3);
    for (std::size_t k = 0; k < 3; ++k)
        PutBand(e.data() + 24 + 8 * k, freqs[k], gains[k]);
    return e;
}

Image FactoryProgram(int variant, std::string_view name)
{
    Image img{};
    for (int i = 0; i < 3; ++i)
        FillInput(img.data() + InBlockOffset(i), i, variant);
    const EffectBlock effect = FactoryEffectPreset(variant % 10); // one of the first ten presets
    std::copy(effect.begin(), effect.end(), img.begin() + kEffectOffset);
    for (int j = 0; j < 8; ++j)
        FillOutput(img.data() + OutBlockOffset(j), j, variant);
    SetNameField(img.data() + kNameOffset, name);
    return img;
}

SystemValues FactorySystemValues()
{
    SystemValues s{};
    s[0] = 1; // language: Chinese
    s[1] = 1; // device value 1
    s[2] = 2; // device value 2
    s[3] = 0; // mode: Sing
    s[6] = 0x00;
    const std::array<std::uint8_t, 9> volumes = {50, 30, 30, 50, 30, 30, 50, 30, 30}; // effect, mic, music
    std::copy(volumes.begin(), volumes.end(), s.begin() + 7);
    s[16] = 0; // panel unlocked
    const std::array<std::uint8_t, 8> value11 = {'V', '6', '.', '4', '.', '0', 0, 0};
    const std::array<std::uint8_t, 8> value10 = {1, 2, 3, 4, 5, 6, 7, 8};
    std::copy(value11.begin(), value11.end(), s.begin() + 18);
    std::copy(value10.begin(), value10.end(), s.begin() + 26);
    return s;
}

Levels FactoryLevels() { return {3, 5, 7, 11, 16, 20, 27, 0, 9, 18, 25}; }

} // namespace peer
