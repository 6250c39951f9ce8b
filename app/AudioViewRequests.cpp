// The view's explicit requests to the processor and its handling of the processor's answers. The requests
// object does the queueing and the model work; the view supplies its link, busy notice, parameter sender
// and redraws.
#include "app/AudioView.h"

#include "link/Command.h"
#include "link/CommandMessages.h"
#include "link/DeviceRequests.h"
#include "link/LinkControl.h"
#include "pages/NumEdit.h"
#include "platform/MessageBox.h"

#include <QPointer>
#include <QTimer>

#include <functional>

namespace {

// The box may wait behind another one; what was refused until the user closed it comes next. The requests
// belong to the view.
void TellRefusal(const QPointer<QObject>& view, CDeviceRequests* requests, const CRefusalNotice::Text& text)
{
    CDeviceRequests::ShowRefusal(text, [view, requests] {
        if (!view)
            return; // the program closed behind the box
        if (const auto next = requests->RefusalClosed())
            TellRefusal(view, requests, *next);
    });
}

// The outcome of a request with a box of its own. One the processor refused is told as it is read, as every
// refusal is, so it comes before whatever the link tells after that reply (a lost link among it); any other
// failure (a frame given up, a link gone) is told once the link has told its own.
void TellOutcome(QObject* view, bool refused, const std::function<void()>& tell)
{
    if (refused)
        tell();
    else
        QTimer::singleShot(0, view, tell);
}

} // namespace

void CAudioView::InitRequests()
{
    CDeviceRequests::Hooks hooks;
    hooks.connected = [this] { return m_nConnected != 0; };
    hooks.startBusy = [this] { m_pLink->SetBusy(); };
    hooks.busyDone = [this] { OnBusyDone(); };
    hooks.sendParam = [this](int block, int item, int preset) { SendParam(block, item, preset); };
    hooks.saveFinished = [this](bool saved, bool refused) {
        TellOutcome(this, refused, [saved] { CDeviceRequests::ShowSaveResult(saved); });
    };
    hooks.sourceChanged = [this] { UpdateSourceCombos(); };
    hooks.programLoaded = [this] {
        // What the user is typing stays in its box; Enter or leaving the box takes it over what arrived.
        const CTypingKeeper typing(this);
        m_awaited.OnKnown(CAwaitedValues::Part::Program);
        UpdateLinkButtons();
        UpdateFbxButton();
        RefreshCurrentPage();
        emit deviceValuesArrived();
    };
    hooks.effectLoaded = [this] {
        const CTypingKeeper typing(this);
        RefreshCurrentPage();
        emit deviceValuesArrived();
    };
    hooks.allPresetsRead = [this] { ExportAllPresets(); };
    hooks.systemReceived = [this] {
        m_awaited.OnKnown(CAwaitedValues::Part::System);
        UpdateSourceCombos();
        UpdateVolumeDisplay();
        emit deviceValuesArrived();
    };
    hooks.languageChanged = [this] {
        ApplyLanguage();
        emit deviceValuesArrived();
    };
    // Refused, lost or timed out: the link keeps the old ID.
    hooks.deviceIdFinished = [this](bool changed, int, bool refused) {
        if (!changed)
            TellOutcome(this, refused, [] {
                MessageBox2(nullptr, CDeviceRequests::kIdKeptEnglish, CDeviceRequests::kIdKeptChinese, MbIcon::Warning);
            });
    };
    // Asked for as the refusal is read: the boxes keep the order they were asked in and hold no one, so a
    // refusal read before the link was lost comes before the lost link whenever the close is noticed. One box
    // at a time: what was refused while a box was out comes in the next one.
    hooks.refused = [this](const CRefusalNotice::Text& text) { TellRefusal(this, m_pRequests.get(), text); };
    m_pRequests = std::make_unique<CDeviceRequests>(*m_pCommand, *m_pAudioData, m_pLink->Gate(), std::move(hooks));
    m_pRequests->AttachHeadHook();
    // Behind the requests' listener: a read that ends unanswered ends the wait for its values.
    m_pCommand->SetHeadFinishedHook([this, previous = m_pCommand->GetHeadFinishedHook()](const HeadFinished& f) {
        if (previous)
            previous(f);
        m_awaited.OnHeadFinished(f);
    });
}

void CAudioView::SendDeviceAddress(int id, int) { m_pRequests->SendDeviceAddress(id); }

bool CAudioView::ReadAllPresets() { return m_pRequests->ReadAllPresets(); }

void CAudioView::SendCommandA4(int n) { m_pRequests->SendCommandA4(n); }

bool CAudioView::DownloadAllPresets() { return m_pRequests->DownloadAllPresets(); }

void CAudioView::StorePreset(int n) { m_pRequests->StorePreset(n); }

void CAudioView::SetLinkGroup(int index, int value) { CDeviceRequests::SetLinkGroup(index, value); }

void CAudioView::LinkOutputs(int a, int b)
{
    const int page = m_pRequests->LinkOutputs(a, b, g_curPage.nPage);
    // Selecting an output page refreshes the output page.
    if (page >= 0)
        SelectPage(page);
}

void CAudioView::OnAllPresetsRead() { m_pRequests->OnResultMessage(WM_ALL_PRESETS_RECEIVED, 0, 0); }

void CAudioView::OnSystemReceived() { m_pRequests->OnResultMessage(WM_SYSTEM_VALUES_RECEIVED, 0, 0); }

void CAudioView::OnBlockReceived() { m_pRequests->OnResultMessage(WM_EFFECT_BLOCK_RECEIVED, 0, 0); }

void CAudioView::OnDeviceLanguage(LPARAM language)
{
    m_pRequests->OnResultMessage(WM_DEVICE_LANGUAGE_RECEIVED, 0, language);
}

bool CAudioView::OnDeviceResult(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return m_pRequests && m_pRequests->OnResultMessage(msg, wParam, lParam);
}
