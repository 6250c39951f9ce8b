// The 8-byte name field of a channel: zero-padded, with no terminator when all 8 bytes are used.
#pragma once

#include "model/DataDefine.h"
#include "model/DeviceImage.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

using ChannelName = std::array<BYTE, kChannelNameSize>;

// At most 8 characters, copying stops at a zero byte; the rest is zero-filled.
inline ChannelName MakeChannelName(std::string_view text)
{
    ChannelName name{};
    for (std::size_t i = 0; i < name.size() && i < text.size() && text[i] != '\0'; ++i)
        name[i] = static_cast<BYTE>(text[i]);
    return name;
}

inline ChannelName ChannelNameFromBytes(const BYTE* bytes)
{
    return MakeChannelName(std::string_view(reinterpret_cast<const char*>(bytes), kChannelNameSize));
}

// The text up to the first zero byte or 8 characters, whichever comes first.
inline std::string ChannelNameText(const ChannelName& name)
{
    const auto end = std::find(name.begin(), name.end(), BYTE{0});
    return std::string(name.begin(), end);
}
