// The settings dialog (top-bar button 7007): language, the maximum and start volumes of the effect,
// microphone and music, the noise gate, input C's auto decay, the output pair links, the front-panel lock
// and the processor's device ID. Everything acts at once except the six volumes, which the apply button
// stores and sends.
#pragma once

#include <QDialog>

#include <array>

class CAudioView;
class CAudio_Data;
class CBitButton;
class CButtonRadio;
class CFontStatic;
class CSxGroupBox;
class CValueRow;
class QComboBox;

class CSetupDlg : public QDialog
{
    Q_OBJECT
public:
    // Volume channels, in the order of their system bytes.
    enum Channel { kEffect = 0, kMic = 1, kMusic = 2 };
    static constexpr int kVolumeMax = 50;
    static constexpr const char* kAppliedEnglish = "Set the volume of success!";
    static constexpr const char* kAppliedChinese = "设置音量成功！";
    static constexpr const char* kKeptEnglish = "No device is connected: the volumes were kept in the program only!";
    static constexpr const char* kKeptChinese = "没有联机：音量只保存在程序中！";

    CSetupDlg(CAudioView& view, CAudio_Data& data, QWidget* parent = nullptr);

    CValueRow* MaxRow(int channel) const { return m_max[static_cast<std::size_t>(channel)]; }
    CValueRow* StartRow(int channel) const { return m_start[static_cast<std::size_t>(channel)]; }
    CValueRow* NoiseGateRow() const { return m_gate; }
    CValueRow* AutoDecayRow() const { return m_decay; }
    int NewDeviceId() const { return m_nNewDeviceId; }

    void OnLanguage();
    void OnMaxVolume(int channel);
    void OnStartVolume(int channel);
    // Apply (1945): stores the six volumes and sends them; the dialog stays open.
    void OnOK();
    void OnNoiseGate(int value);
    void OnAutoDecay(int value);
    void OnMode(int index);
    void OnLock(int index);
    // The link check boxes: MAIN (outputs 0, 1), SURR (4, 5), SURR.B (6, 7).
    void OnLink(int pair, bool linked);
    void OnDeviceIdSelChange(int index);
    void OnChangeDeviceId();
    // The processor's values arrived while the dialog is open: every control the user has not changed
    // shows them, so that what its buttons send is what it shows.
    void OnDeviceValues();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Sees the volume sliders' reports before their rows do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SetLanguageTexts();
    void LoadValues();
    // The volumes as the system record holds them, each start held to its maximum.
    struct Volumes
    {
        std::array<int, 3> max{};
        std::array<int, 3> start{};
    };
    static Volumes RecordVolumes();
    // The controls that act at once, from the program and the system record.
    void LoadActingValues();
    // The volume rows the user left alone show what the system record holds now, and the rule between the two
    // of a channel runs, the value left alone giving way.
    void ShowRecordVolumes();
    // A value still being typed in a volume edit is taken as leaving its box takes it, through its row's rule.
    void CommitTyping();
    // The controls that step a value the processor has still to send step nothing until it came.
    void BlockAwaitedSteps();

    CAudioView& m_view;
    CAudio_Data& m_data;
    std::array<CValueRow*, 3> m_max{};
    std::array<CValueRow*, 3> m_start{};
    CValueRow* m_gate = nullptr;
    CValueRow* m_decay = nullptr;
    std::array<CFontStatic*, 6> m_volumeLabels{}; // effect, mic, music maximum, then start
    CFontStatic* m_gateLabel = nullptr;
    CFontStatic* m_decayLabel = nullptr;
    CFontStatic* m_deviceIdLabel = nullptr;
    CSxGroupBox* m_volumeBox = nullptr;
    CSxGroupBox* m_gateBox = nullptr;
    CSxGroupBox* m_decayBox = nullptr;
    CSxGroupBox* m_lockBox = nullptr;
    CSxGroupBox* m_deviceIdBox = nullptr;
    CSxGroupBox* m_languageBox = nullptr; // hidden
    CSxGroupBox* m_modeBox = nullptr;     // hidden, with its radios
    CBitButton* m_language = nullptr;
    CBitButton* m_apply = nullptr;
    CBitButton* m_changeId = nullptr;
    std::array<CButtonRadio*, 3> m_links{}; // MAIN, SURR, SURR.B
    std::array<CButtonRadio*, 3> m_locks{};
    std::array<CButtonRadio*, 5> m_modes{};
    QComboBox* m_deviceIds = nullptr;
    int m_nNewDeviceId = 1;
    // What the volume rows were given: a row the user has not set that shows something else was moved by the
    // rule. Apply changes it only for the rows left alone, which it shows what the record holds; what the user
    // applied stays the user's, as it does in the settings record.
    Volumes m_loaded;
    // The rows the user set (typed, stepped or slid, even to the value they showed) or an apply stored: the
    // user's until the dialog closes, so apply stores them whatever they show, and values that arrive pass
    // them by.
    std::array<bool, 3> m_maxSet{};
    std::array<bool, 3> m_startSet{};
};
