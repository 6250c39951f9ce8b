/*
 * Holds one outgoing frame and keeps its byte-5 command, or 0 for shorter frames.
 */
#include "model/SendData.h"

#include <utility>

void CSendData::SetData(std::vector<BYTE> frame)
{
    m_frame = std::move(frame);
    m_command = m_frame.size() > 5 ? m_frame[5] : 0;
}
