// The durations of the USB link, with a seam that lets tests shorten them and see which wait was chosen.
#pragma once

#include <chrono>
#include <functional>

enum class UsbWait {
    Reply,          // for the answer to a written frame (or its next report)
    RefusalPause,   // after the processor refused a frame
    ReadErrorPause, // after the seventh failed read in a row
    UiCall,         // for the user-interface thread to take up a queued call
    EmptyPoll,      // between asks while the user-interface thread has no frame ready
};

namespace UsbTimings {
inline constexpr std::chrono::milliseconds kReply{1000};
inline constexpr std::chrono::milliseconds kReplyLongWait{5000}; // long-wait frames, last frames of a read
inline constexpr std::chrono::milliseconds kReplyLastWrite{10000};
inline constexpr std::chrono::milliseconds kRefusalPause{1000};
inline constexpr std::chrono::milliseconds kReadErrorPause{500};
inline constexpr std::chrono::milliseconds kUiCall{10000};
inline constexpr std::chrono::milliseconds kEmptyPoll{10};
} // namespace UsbTimings

// Maps a nominal duration to the one really waited. Called on the worker thread.
using UsbDurationSeam = std::function<std::chrono::milliseconds(UsbWait, std::chrono::milliseconds nominal)>;
