/*
 * Decides whether a checked reply ends the head frame, and how, by comparing the reply's command
 * byte and echoed fields with the frame that was sent.
 */
#include "link/ReplyMatch.h"

#include "model/DeviceFrame.h"

bool ReplyAnswersHead(std::span<const BYTE> reply, const CSendData& head, HeadEnd* how)
{
    const auto& req = head.GetFrame();
    // If either frame is shorter than the overhead, there are no fields to compare, so nothing
    // matches.
    if (reply.size() < static_cast<std::size_t>(kFrameOverhead) ||
        req.size() < static_cast<std::size_t>(kFrameOverhead))
        return false;
    const BYTE code = reply[kFrameOffCommand];
    const BYTE asked = req[kFrameOffCommand];
    const auto same = [&](int off) { return reply[off] == req[off]; };

    bool answers = false;
    HeadEnd end = HeadEnd::Answered;
    switch (code) {
    case CMD_NAK:
        answers = true;
        end = HeadEnd::Refused;
        break;
    case CMD_ACK:
        // An acknowledgement ends only the four write commands. A read head stays waiting for its
        // data.
        answers = asked == CMD_WRITE_ITEM || asked == CMD_WRITE_BLOCK || asked == CMD_SAVE_PRESET ||
            asked == CMD_WRITE_PRESET;
        end = HeadEnd::Acknowledged;
        break;
    case CMD_READ_ITEM:
        // A read-item reply must echo the block. The name block must also echo the preset and the
        // system block the item; any other block matches nothing.
        if (asked == code && same(kFrameOffBlock)) {
            if (reply[kFrameOffBlock] == BLOCK_NAME)
                answers = same(kFrameOffPreset);
            else if (reply[kFrameOffBlock] == BLOCK_SYSTEM)
                answers = same(kFrameOffItem);
        }
        break;
    case CMD_EFFECT_PRESET: answers = asked == code && reply[kFrameOffBlock] == BLOCK_EFFECT; break;
    case CMD_RECALL_PRESET:
    case CMD_READ_PRESET: answers = asked == code && same(kFrameOffPreset); break;
    case CMD_READ_LEVELS: answers = asked == code; break;
    default: break;
    }
    // `how` is written only on a match, so the caller's value stays untouched otherwise.
    if (answers && how)
        *how = end;
    return answers;
}
