// The whole-program writes that follow an import: the edited program as the processor's current one, a
// save into a stored group, and the twenty stored groups.
#include "app/AudioView.h"

#include "app/DisplayDlg.h"
#include "model/FrameBuilders.h"
#include "model/SystemTables.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"

namespace {
constexpr int kCmdSavePreset = 0xA5;
constexpr int kCmdWritePreset = 0xA7;
} // namespace

// With n at 0, the source selector is sent, the edited program is queued as the processor's
// current one, and the user is told. Any other n queues one save frame into stored group n.
// Nothing happens while unconnected or without a program.
void CAudioView::StorePreset(int n)
{
    if (m_nConnected == 0 || m_pAudioData == nullptr)
        return;
    if (n != 0)
    {
        auto frame = BuildCommandFrame(*m_pAudioData, kCmdSavePreset, 0, n, 0, 0);
        if (frame)
        {
            // A single-frame write is its own last frame.
            frame->SetLastWrite(true);
            m_pCommand->AddCommand(std::move(frame));
        }
        return;
    }
    SendParam(6, SYS_SOURCE, 0);
    auto frame = BuildCommandFrame(*m_pAudioData, kCmdWritePreset, 0, 0, 0, 0);
    if (frame)
    {
        frame->SetLastWrite(true);
        m_pCommand->AddCommand(std::move(frame));
    }
    MessageBox(this, QString::fromUtf8(g_nLanguage != 1 ? "You have saved data according to the download!"
                                                        : "您已把数据下载到机器!"));
}

bool CAudioView::DownloadAllPresets()
{
    if (m_nConnected == 0 || m_pAudioData == nullptr)
        return false;
    // The notice gets the busy flag's address to watch; it is raised only when a display exists.
    const auto showBusy = [this] {
        m_nBusy = 1;
        if (m_pDisplay != nullptr)
        {
            m_pDisplay->m_pBusy = &m_nBusy;
            m_pDisplay->ShowNotice();
        }
    };
    // Each group n gets a parameter send, then a long-waiting write frame. With kPresetCount at
    // 20, only group 20's frame is marked last.
    for (int n = 1; n <= kPresetCount; ++n)
    {
        SendParam(5, 4, n);
        auto frame = BuildCommandFrame(*m_pAudioData, kCmdWritePreset, 0, n, 0, 0);
        if (frame)
        {
            frame->SetLongWait(true);
            frame->SetLastWrite(n == kPresetCount);
            m_pCommand->AddCommand(std::move(frame));
        }
        showBusy();
    }
    showBusy();
    return true;
}
