#include "app/SetupDlg.h"

#include "app/AudioView.h"
#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ButtonRadio.h"
#include "controls/FontStatic.h"
#include "controls/SxGroupBox.h"
#include "link/DeviceRequests.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/DeviceFrame.h"
#include "model/SystemTables.h"
#include "pages/BlockSteps.h"
#include "pages/ValueRow.h"
#include "platform/Color.h"
#include "platform/CtrlId.h"
#include "platform/Dlu.h"
#include "platform/Fonts.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "platform/MessageBox.h"
#include "res/resource.h"

#include <QComboBox>
#include <QKeyEvent>

#include <algorithm>

namespace {

constexpr DluFont kFont = DluFont::Other;
constexpr int kNoiseGateMax = 100;

struct Text2
{
    const char* english;
    const char* chinese;
};

// A value row of the template: label, slider, edit and spin ids, its row and its range.
struct RowSpec
{
    int label;
    int slider;
    int edit;
    int spin;
    int y;
    NumFormat format;
    Text2 text;
};
constexpr NumFormat kVolume{NumScaledWhole, 0, CSetupDlg::kVolumeMax, 1.0, 0.0};
// By channel: effect, microphone, music.
constexpr RowSpec kMaxRows[3] = {
    {2398, 2401, 2158, 2159, 38, kVolume, {"Effect Max Volume", "最大效果音量"}},
    {2399, 2402, 2160, 2074, 55, kVolume, {"Mic Max Volume", "最大话筒音量"}},
    {2400, 2403, 2075, 2076, 72, kVolume, {"Music Max volume", "最大音乐音量"}},
};
constexpr RowSpec kStartRows[3] = {
    {2415, 2418, 2077, 2078, 89, kVolume, {"Effect Start Volume", "效果启始音量"}},
    {2416, 2419, 2079, 2080, 106, kVolume, {"Mic Start Volume", "话筒启始音量"}},
    {2417, 2420, 2081, 2082, 123, kVolume, {"Music Start Volume", "音乐启始音量"}},
};
constexpr RowSpec kGateRow = {
    7241, 7242, 7243, 7244, 170, {NumGate, 0, kNoiseGateMax, 0.0, 0.0}, {"NoiseGate", "噪声门"}};
constexpr RowSpec kDecayRow = {
    7251, 7252, 7253, 7254, 199, {NumScaledDb, 0, kAutoDecayMax, 1.0, 20.0}, {"Auto Decay", "低音衰减"}};

// System bytes of each channel's maximum and start volume.
constexpr std::size_t kMaxByte[3] = {kSysEffectVolumeByte, kSysMicVolumeByte, kSysMusicVolumeByte};
constexpr std::size_t StartByte(int channel) { return kMaxByte[channel] + 2; }

// The linkable output pairs.
struct LinkBox
{
    int id;
    int a;
    int b;
    int x;
    int width;
    Text2 text;
};
constexpr LinkBox kLinkBoxes[3] = {
    {2414, 0, 1, 118, 69, {"Link MAIN_LR", "主左 主右 联调"}},
    {2284, 4, 5, 202, 69, {"Link SURR_LR", "环左 环右 联调"}},
    {2430, 6, 7, 286, 92, {"Link SURR.B_LR", "后环左 后环右 联调"}},
};

constexpr int kLockIds[3] = {1131, 1132, 1133};
constexpr int kLockX[3] = {287, 334, 384};
constexpr Text2 kLockTexts[3] = {{"Unlock", "解锁"}, {"1 Level", "一级锁"}, {"2 Level", "二级锁"}};
constexpr int kModeIds[5] = {2412, 1134, 1135, 1136, 1137};
constexpr QPoint kModePlaces[5] = {{281, 180}, {328, 180}, {378, 180}, {281, 197}, {355, 197}};
constexpr Text2 kModeTexts[5] = {
    {"Sing", "唱歌"}, {"Dance", "热舞"}, {"Cinema", "影院"}, {"Dance auto", "热舞 自动"}, {"Cinema auto", "影院 自动"}};

QString Pick(const Text2& t) { return LangText(t.english, t.chinese); }

CSxGroupBox* MakeBox(QWidget* parent, int id, QRect units)
{
    auto* box = new CSxGroupBox(parent);
    SetCtrlId(box, id);
    box->setGeometry(DluRect(units.x(), units.y(), units.width(), units.height(), kFont));
    return box;
}

CFontStatic* MakeLabel(QWidget* parent, int id, QRect r)
{
    auto* label = new CFontStatic(parent);
    SetCtrlId(label, id);
    label->setGeometry(r);
    label->SetFontStyle(QStringLiteral("Arial"), 14, 0x000000, 0);
    return label;
}

CButtonRadio* MakeRadio(QWidget* parent, CButtonRadio::Kind kind, int id, QRect r)
{
    auto* radio = new CButtonRadio(kind, parent);
    SetCtrlId(radio, id);
    radio->setGeometry(r);
    return radio;
}

CBitButton* MakeFaceButton(QWidget* parent, int id, int x, int y)
{
    auto* b = new CBitButton(parent);
    SetCtrlId(b, id);
    b->move(DluX(x, kFont), DluY(y, kFont));
    b->SetBitmaps(IDB_PLAIN_FACE, IDB_PLAIN_FACE_SELECTED, IDB_PLAIN_FACE_SELECTED);
    b->SetTextColors(0x000000, 0xFFFFFF, 0xFFFFFF);
    return b;
}

// A value from the processor shown within the range its row takes (a spin refuses anything else).
int Held(int value, int max) { return std::clamp(value, 0, max); }

} // namespace

CSetupDlg::CSetupDlg(CAudioView& view, CAudio_Data& data, QWidget* parent) : QDialog(parent), m_view(view), m_data(data)
{
    SetCtrlId(this, 387);
    setFixedSize(DluX(447, kFont), DluY(223, kFont));
    setFont(UiFont(-13));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FromColorRef(kDialogFace));
    setPalette(pal);
    setAutoFillBackground(true);
    CreateControls();
    SetLanguageTexts();
    LoadValues();
    move(0, 0);
    connect(&view, &CAudioView::deviceValuesArrived, this, &CSetupDlg::OnDeviceValues);
    BlockAwaitedSteps();
    connect(&view, &CAudioView::awaitedValuesChanged, this, &CSetupDlg::BlockAwaitedSteps);
}

void CSetupDlg::BlockAwaitedSteps()
{
    // What steps in here steps a system value, except the noise gate and the auto decay, which belong to the
    // program.
    BlockSteps(this, m_view.IsAwaiting(CAwaitedValues::Part::System));
    const bool program = m_view.IsAwaiting(CAwaitedValues::Part::Program);
    m_gate->SetStepsBlocked(program);
    m_decay->SetStepsBlocked(program);
}

void CSetupDlg::CreateControls()
{
    // Group boxes first, so the controls inside lie over them.
    m_volumeBox = MakeBox(this, 2397, {7, 30, 252, 129});
    m_gateBox = MakeBox(this, 7240, {8, 162, 251, 25});
    m_decayBox = MakeBox(this, 7250, {7, 190, 251, 25});
    m_lockBox = MakeBox(this, 2422, {273, 30, 166, 29});
    m_deviceIdBox = MakeBox(this, 2431, {273, 63, 166, 48});
    m_languageBox = MakeBox(this, 2396, {9, 8, 8, 10});
    m_languageBox->hide();
    m_modeBox = MakeBox(this, 2411, {267, 163, 166, 51});
    m_modeBox->hide();

    m_language = new CBitButton(this);
    SetCtrlId(m_language, 2166);
    m_language->move(DluX(26, kFont), DluY(3, kFont));
    m_language->SetBitmaps(IDB_LANGUAGE, IDB_LANGUAGE_HOVER, IDB_LANGUAGE_HOVER, IDB_LANGUAGE_CHECKED,
                           IDB_LANGUAGE_CHECKED_HOVER, IDB_LANGUAGE_CHECKED_HOVER);
    connect(m_language, &QAbstractButton::clicked, this, &CSetupDlg::OnLanguage);

    const auto makeRow = [this](const RowSpec& r) {
        auto* row = new CValueRow(this, {r.format, r.edit, r.spin, r.slider}, SliderLook::Horizontal());
        const int y = DluY(r.y, kFont);
        row->Place(QRect(DluX(213, kFont), y, DluX(32, kFont), DluY(12, kFont)),
                   QRect(DluX(245, kFont), y, DluX(10, kFont), DluY(12, kFont)), QPoint(DluX(95, kFont), y + 1));
        return row;
    };
    // What the user does to a volume row sets it, even where the value stays (the sliders report further down,
    // in eventFilter).
    const auto setBy = [this](CValueRow* row, bool& set) {
        connect(row->Edit(), &CNumEdit::userChanged, this, [&set] { set = true; });
        connect(row->Spin(), &CNumSpin::userChanged, this, [&set] { set = true; });
    };
    for (int ch = 0; ch < 3; ++ch) {
        const auto i = static_cast<std::size_t>(ch);
        m_max[i] = makeRow(kMaxRows[ch]);
        m_start[i] = makeRow(kStartRows[ch]);
        connect(m_max[i], &CValueRow::valueChanged, this, [this, ch] { OnMaxVolume(ch); });
        connect(m_start[i], &CValueRow::valueChanged, this, [this, ch] { OnStartVolume(ch); });
        setBy(m_max[i], m_maxSet[i]);
        setBy(m_start[i], m_startSet[i]);
    }
    const auto labelRect = [](int y) {
        return QRect(DluX(16, kFont), DluY(y, kFont), DluX(78, kFont), DluY(12, kFont));
    };
    for (std::size_t i = 0; i < 3; ++i) {
        m_volumeLabels[i] = MakeLabel(this, kMaxRows[i].label, labelRect(kMaxRows[i].y));
        m_volumeLabels[i + 3] = MakeLabel(this, kStartRows[i].label, labelRect(kStartRows[i].y));
    }
    m_gate = makeRow(kGateRow);
    m_gateLabel = MakeLabel(this, kGateRow.label, labelRect(kGateRow.y));
    connect(m_gate, &CValueRow::valueChanged, this, &CSetupDlg::OnNoiseGate);
    m_decay = makeRow(kDecayRow);
    m_decayLabel = MakeLabel(this, kDecayRow.label, labelRect(kDecayRow.y));
    connect(m_decay, &CValueRow::valueChanged, this, &CSetupDlg::OnAutoDecay);

    m_apply = MakeFaceButton(this, 1945, 118, 139);
    connect(m_apply, &QAbstractButton::clicked, this, &CSetupDlg::OnOK);

    for (int p = 0; p < 3; ++p) {
        const LinkBox& l = kLinkBoxes[p];
        auto* box = MakeRadio(this, CButtonRadio::Kind::CheckBox, l.id, DluRect(l.x, 12, l.width, 10, kFont));
        connect(box, &QAbstractButton::clicked, this, [this, p](bool checked) { OnLink(p, checked); });
        m_links[static_cast<std::size_t>(p)] = box;
    }

    // The radios of a group are children of their group box, so the two groups stay apart.
    const QPoint lockOrigin(DluX(273, kFont), DluY(30, kFont));
    for (int i = 0; i < 3; ++i) {
        const QRect r = DluRect(kLockX[i], 42, 46, 10, kFont).translated(-lockOrigin);
        m_locks[static_cast<std::size_t>(i)] = MakeRadio(m_lockBox, CButtonRadio::Kind::Radio, kLockIds[i], r);
        connect(m_locks[static_cast<std::size_t>(i)], &QAbstractButton::clicked, this, [this, i] { OnLock(i); });
    }
    const QPoint modeOrigin(DluX(267, kFont), DluY(163, kFont));
    for (int i = 0; i < 5; ++i) {
        const QRect r = DluRect(kModePlaces[i].x(), kModePlaces[i].y(), 70, 10, kFont).translated(-modeOrigin);
        m_modes[static_cast<std::size_t>(i)] = MakeRadio(m_modeBox, CButtonRadio::Kind::Radio, kModeIds[i], r);
        connect(m_modes[static_cast<std::size_t>(i)], &QAbstractButton::clicked, this, [this, i] { OnMode(i); });
    }

    m_deviceIdLabel = MakeLabel(this, 2433, DluRect(281, 76, 101, 11, kFont));
    m_deviceIds = new QComboBox(this);
    SetCtrlId(m_deviceIds, 2432);
    m_deviceIds->setGeometry(DluRect(386, 76, 50, 12, kFont));
    m_deviceIds->setMaxVisibleItems(15);
    connect(m_deviceIds, &QComboBox::activated, this, &CSetupDlg::OnDeviceIdSelChange);
    m_changeId = MakeFaceButton(this, 2167, 341, 92);
    m_changeId->SetDisabledBitmaps(IDB_PLAIN_FACE, IDB_PLAIN_FACE);
    connect(m_changeId, &QAbstractButton::clicked, this, &CSetupDlg::OnChangeDeviceId);

    // After the rows' own filters, so it runs before them: a row takes its slider's report for itself.
    installEventFilter(this);
}

bool CSetupDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == WinMessageEvent::EventType()) {
        const auto* msg = static_cast<const WinMessageEvent*>(event);
        if (msg->msg == WM_SLIDER_MOVING || msg->msg == WM_SLIDER_CHANGED) {
            for (std::size_t ch = 0; ch < 3; ++ch) {
                m_maxSet[ch] = m_maxSet[ch] || msg->wParam == static_cast<WPARAM>(kMaxRows[ch].slider);
                m_startSet[ch] = m_startSet[ch] || msg->wParam == static_cast<WPARAM>(kStartRows[ch].slider);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CSetupDlg::SetLanguageTexts()
{
    m_language->SetChecked(g_nLanguage == 1);
    setWindowTitle(LangText("Seting", "设置"));
    m_languageBox->SetTitle(LangText("Language", "语言"), false);
    m_volumeBox->SetTitle(LangText("Seting Volume", "音量设置"), false);
    for (std::size_t i = 0; i < 3; ++i) {
        m_volumeLabels[i]->SetText(Pick(kMaxRows[i].text));
        m_volumeLabels[i + 3]->SetText(Pick(kStartRows[i].text));
    }
    m_deviceIdLabel->SetText(LangText("Change Current Device ID to", "更改当前设备ID号为"));
    m_deviceIdBox->SetTitle(LangText("Change Current Device ID", "更改当前设备ID号"), false);
    m_changeId->setText(LangText("Seting", "设置"));
    m_apply->setText(LangText("Seting", "设置"));
    m_gateBox->SetTitle(Pick(kGateRow.text), false);
    m_gateLabel->SetText(Pick(kGateRow.text));
    m_decayBox->SetTitle(Pick(kDecayRow.text), false);
    m_decayLabel->SetText(Pick(kDecayRow.text));
    m_modeBox->SetTitle(LangText("Mode", "模式"), false);
    for (std::size_t i = 0; i < m_modes.size(); ++i)
        m_modes[i]->setText(Pick(kModeTexts[i]));
    for (std::size_t i = 0; i < m_links.size(); ++i)
        m_links[i]->setText(Pick(kLinkBoxes[i].text));
    m_lockBox->SetTitle(LangText("Panel lock", "面板锁定功能"), false);
    for (std::size_t i = 0; i < m_locks.size(); ++i)
        m_locks[i]->setText(Pick(kLockTexts[i]));
    update();
}

CSetupDlg::Volumes CSetupDlg::RecordVolumes()
{
    Volumes v;
    for (std::size_t ch = 0; ch < 3; ++ch) {
        // The rule holds for device values too: a start above its maximum is shown at the maximum.
        std::array<BYTE, 3> triple{};
        std::copy_n(g_sysSettings.begin() + static_cast<std::ptrdiff_t>(kMaxByte[ch]), triple.size(), triple.begin());
        HoldVolumes(triple.data());
        v.max[ch] = triple[0];
        v.start[ch] = triple[2];
    }
    return v;
}

void CSetupDlg::LoadActingValues()
{
    if (!m_gate->Edit()->IsModified())
        m_gate->SetValue(Held(m_data.GetEffectData(0)->GetNoiseGate(), kNoiseGateMax));
    if (!m_decay->Edit()->IsModified())
        m_decay->SetValue(Held(m_data.GetInData(kInputC)->GetAutoDecay(), kAutoDecayMax));

    const int mode = g_sysSettings[kSysModeByte];
    const int lock = g_sysSettings[kSysPanelLockByte];
    // A device value outside the radios checks none of them.
    for (std::size_t i = 0; i < m_modes.size(); ++i)
        m_modes[i]->setChecked(static_cast<int>(i) == mode);
    for (std::size_t i = 0; i < m_locks.size(); ++i)
        m_locks[i]->setChecked(static_cast<int>(i) == lock);

    for (std::size_t i = 0; i < m_links.size(); ++i)
        m_links[i]->setChecked(OutputsLinked(kLinkBoxes[i].a, kLinkBoxes[i].b));
}

void CSetupDlg::LoadValues()
{
    m_loaded = RecordVolumes();
    for (int ch = 0; ch < 3; ++ch) {
        MaxRow(ch)->SetValue(m_loaded.max[static_cast<std::size_t>(ch)]);
        StartRow(ch)->SetValue(m_loaded.start[static_cast<std::size_t>(ch)]);
    }
    LoadActingValues();

    m_deviceIds->clear();
    for (int id = CDeviceRequests::kMinDeviceId; id <= CDeviceRequests::kMaxDeviceId; ++id)
        m_deviceIds->addItem(QString::asprintf("%d", id));
    // The list opens on the ID the link uses now.
    const bool known = g_nDeviceId >= CDeviceRequests::kMinDeviceId && g_nDeviceId <= CDeviceRequests::kMaxDeviceId;
    m_nNewDeviceId = known ? g_nDeviceId : CDeviceRequests::kMinDeviceId;
    m_deviceIds->setCurrentIndex(m_nNewDeviceId - 1);
    m_changeId->setEnabled(g_nLinkType == kLinkCom);
}

void CSetupDlg::ShowRecordVolumes()
{
    const Volumes kept = RecordVolumes();
    // Whether the row was left alone and now shows what the record keeps. Text being typed is not read here:
    // it is the user's, and taking it goes through the rule when the user is done.
    const auto follow = [](CValueRow* row, int& loaded, bool set, int value) {
        if (set || row->Edit()->IsTyping() || row->Value() != loaded)
            return false;
        row->SetValue(value);
        loaded = value;
        return true;
    };
    for (std::size_t ch = 0; ch < 3; ++ch) {
        const bool maxLeft = follow(m_max[ch], m_loaded.max[ch], m_maxSet[ch], kept.max[ch]);
        const bool startLeft = follow(m_start[ch], m_loaded.start[ch], m_startSet[ch], kept.start[ch]);
        if (m_max[ch]->Edit()->IsTyping() || m_start[ch]->Edit()->IsTyping())
            continue;
        // The rule between the two, where the value the user left alone gives way.
        if (maxLeft && !startLeft)
            OnMaxVolume(static_cast<int>(ch));
        else
            OnStartVolume(static_cast<int>(ch));
    }
}

void CSetupDlg::OnDeviceValues()
{
    // Rows the user set keep what they show; the acting controls already changed the record.
    ShowRecordVolumes();
    LoadActingValues();
    if (m_language->IsChecked() != (g_nLanguage == 1))
        SetLanguageTexts();
}

void CSetupDlg::OnLanguage()
{
    g_nLanguage = g_nLanguage == 0 ? 1 : 0;
    g_sysSettings[kSysLanguageByte] = static_cast<BYTE>(g_nLanguage);
    SetLanguageTexts();
    m_view.ApplyLanguage();
    m_view.SendParam(BLOCK_SYSTEM, SYS_LANGUAGE, 0);
}

// Each rule holds a row against the value the other row of its channel shows, not against text still being
// typed there: that is taken through its own row's rule when the user is done with it.
void CSetupDlg::OnMaxVolume(int channel)
{
    // A maximum never falls below the start volume.
    const int start = StartRow(channel)->Edit()->Index();
    MaxRow(channel)->SetValue(std::max(MaxRow(channel)->Value(), start));
}

void CSetupDlg::OnStartVolume(int channel)
{
    const int max = MaxRow(channel)->Edit()->Index();
    StartRow(channel)->SetValue(std::min(StartRow(channel)->Value(), max));
}

void CSetupDlg::CommitTyping()
{
    for (int ch = 0; ch < 3; ++ch) {
        MaxRow(ch)->Edit()->TakeTyping();
        StartRow(ch)->Edit()->TakeTyping();
    }
}

void CSetupDlg::OnOK()
{
    CommitTyping();
    // The rows the user left alone show what the record holds: the processor's values may have come into it
    // since they were shown, and the user's values win the rule against them.
    ShowRecordVolumes();
    // Only the rows the user set or the rule moved: a row left alone shows what the record holds. A row set or
    // applied before is the user's whatever it shows: set to what it was given, it still replaces what the
    // record or an earlier apply holds.
    const auto store = [this](CValueRow* row, int loaded, bool& set, std::size_t byte) {
        if (!set && row->Value() == loaded)
            return;
        set = true;
        g_sysSettings[byte] = static_cast<BYTE>(row->Value());
        // An answer still to come keeps it, even where it equals what the record held when the read was asked.
        if (CCommand* command = m_view.GetCommand())
            command->NoteSystemReplaced(byte);
    };
    for (std::size_t ch = 0; ch < 3; ++ch) {
        store(m_max[ch], m_loaded.max[ch], m_maxSet[ch], kMaxByte[ch]);
        store(m_start[ch], m_loaded.start[ch], m_startSet[ch], StartByte(static_cast<int>(ch)));
    }
    // What was applied stays the user's, as it does in the record against the answers still to come; what the
    // rule derives from it there is held again from what arrives.
    m_view.ApplyMaxVolumes();
    // Success is claimed only when the values went to a processor.
    if (m_view.IsConnected())
        MessageBox2(this, kAppliedEnglish, kAppliedChinese);
    else
        MessageBox2(this, kKeptEnglish, kKeptChinese, MbIcon::Warning);
}

void CSetupDlg::OnNoiseGate(int value) { m_data.GetEffectData(0)->SetNoiseGate(static_cast<BYTE>(value)); }

void CSetupDlg::OnAutoDecay(int value) { m_data.GetInData(kInputC)->SetAutoDecay(static_cast<BYTE>(value)); }

void CSetupDlg::OnMode(int index)
{
    if (index == g_sysSettings[kSysModeByte])
        return;
    g_sysSettings[kSysModeByte] = static_cast<BYTE>(index);
    m_view.SendParam(BLOCK_SYSTEM, SYS_MODE, 0);
}

void CSetupDlg::OnLock(int index)
{
    if (index == g_sysSettings[kSysPanelLockByte])
        return;
    g_sysSettings[kSysPanelLockByte] = static_cast<BYTE>(index);
    m_view.SendParam(BLOCK_SYSTEM, SYS_PANEL_LOCK, 0);
}

void CSetupDlg::OnLink(int pair, bool linked)
{
    const LinkBox& l = kLinkBoxes[pair];
    if (linked) {
        g_eqLink[static_cast<std::size_t>(l.a)] = l.a;
        g_eqLink[static_cast<std::size_t>(l.b)] = l.a;
        m_view.LinkOutputs(l.a, l.b);
    } else {
        g_eqLink[static_cast<std::size_t>(l.a)] = l.a;
        g_eqLink[static_cast<std::size_t>(l.b)] = l.b;
    }
    m_view.UpdateLinkButtons();
}

void CSetupDlg::OnDeviceIdSelChange(int index) { m_nNewDeviceId = index + 1; }

void CSetupDlg::OnChangeDeviceId() { m_view.SendDeviceAddress(m_nNewDeviceId); }

void CSetupDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape end the dialog (storing nothing further); neither presses a button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: accept(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(event);
    }
}
