// Program files (.dia) and preset files (.diaAll) through the file dialogs, and the help files.
#include "app/AudioView.h"

#include "app/HelpFiles.h"
#include "link/LinkControl.h"
#include "model/Archive.h"
#include "model/AudioDoc.h"
#include "model/Audio_Data.h"
#include "model/Audio_InData.h"
#include "model/FileBytes.h"
#include "model/ProgramSerialize.h"
#include "model/SystemTables.h"
#include "platform/FileDialog.h"
#include "platform/FileName.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"
#include "platform/ShellOpener.h"

#include <QDir>
#include <QPointer>

#include <filesystem>

namespace {

const char* const kReadError = "File read Error";
const char* const kWriteError = "MusicFile Write Error";

// The bytes of the name as the file system knows it (names need not be UTF-8).
std::string LocalPath(const QString& path) { return LocalFileName(path); }

// The dialog's answer with the extension added unless the name already ends in it (in any case), and
// the user's word when that file exists already; empty when there is nothing to write.
QString SaveTarget(QWidget* parent, const QString& filter, const QString& extension)
{
    QString path = FileDialogs().GetSaveFileName(parent, QDir::currentPath(), filter);
    if (path.isEmpty())
        return {};
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    if (std::error_code ec; std::filesystem::exists(LocalPath(path), ec)) {
        const QString name = QDir::toNativeSeparators(path);
        const QString text =
            LangText("%1 already exists.\nDo you want to replace it?", "%1 已存在。\n要替换它吗?").arg(name);
        if (MessageBox(parent, text, MbIcon::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return {};
    }
    return path;
}

// Reads a program file into a scratch program; the live one is left alone unless the whole file read.
bool LoadProgramFile(const QString& path, CAudio_Data& program)
{
    std::vector<BYTE> bytes;
    if (ReadFileBytes(LocalPath(path), kProgramFileMaxSize, bytes) != FileError::None)
        return false;
    ArchiveReader ar(bytes);
    const auto scratch = std::make_unique<CAudio_Data>();
    if (!Serialize(ar, *scratch))
        return false;
    AssignFileValues(program, *scratch);
    return true;
}

} // namespace

void CAudioView::ImportPreset()
{
    const QString path = FileDialogs().GetOpenFileName(this, QDir::currentPath(), QStringLiteral("All files (*.dia)"));
    if (!path.isEmpty())
        ImportProgramFile(path);
}

bool CAudioView::ImportProgramFile(const QString& path)
{
    if (m_pAudioData == nullptr || !LoadProgramFile(path, *m_pAudioData)) {
        MessageBox(this, QString::fromUtf8(kReadError));
        return false;
    }
    // A program or effect still on its way from the processor must not replace the file's.
    if (m_pLink)
        m_pLink->Gate().NoteProgramReplaced();
    m_pAudioData->ResetOutputLinks();
    UpdateLinkButtons();
    g_sysSettings[kSysSourceByte] = m_pAudioData->GetInData(kInputC)->GetSourceSelector();
    // The file's selector is one choice, not two halves: a half that happens to equal what the screen
    // showed is no more the processor's than the other.
    if (m_pCommand)
        m_pCommand->NoteSystemReplaced(kSysSourceByte);
    UpdateSourceCombos();
    if (m_nConnected != 0)
        StorePreset(0);
    UpdateFbxButton();
    RefreshCurrentPage();
    return true;
}

void CAudioView::ExportPreset()
{
    const QString path = SaveTarget(this, QStringLiteral("All files (*.dia)"), QStringLiteral(".dia"));
    if (path.isEmpty() || m_pAudioData == nullptr)
        return;
    ArchiveWriter ar;
    Serialize(ar, *m_pAudioData);
    if (WriteFileReplacing(LocalPath(path), ar.Bytes()) != FileError::None)
        MessageBox(this, QString::fromUtf8(kWriteError));
}

void CAudioView::ImportAllPresets()
{
    const QString path = FileDialogs().GetOpenFileName(this, QDir::currentPath(), QStringLiteral("*.diaAll"));
    if (path.isEmpty())
        return;
    const auto doc = std::make_unique<CAudioDoc>();
    if (doc->LoadPresetTable(LocalPath(path)) != FileError::None) {
        MessageBox(this, QString::fromUtf8(kReadError));
        return;
    }
    if (m_nConnected != 0)
        DownloadAllPresets();
}

void CAudioView::ExportAllPresets()
{
    const QString path = SaveTarget(this, QStringLiteral("*.diaAll"), QStringLiteral(".diaAll"));
    if (path.isEmpty())
        return;
    const auto doc = std::make_unique<CAudioDoc>();
    if (doc->SavePresetTable(LocalPath(path)) != FileError::None)
        MessageBox(this, QString::fromUtf8(kWriteError));
}

void CAudioView::FindHelpFiles()
{
    m_strHelpEnglish = FindHelpFile(QStringLiteral("EN_Help.html"));
    m_strHelpChinese = FindHelpFile(QStringLiteral("CH_Help.html"));
}

namespace {

// In the language of the press.
void TellHelpMissing(QWidget* parent, bool english)
{
    MessageBox(parent, QString::fromUtf8(english ? "Not Find Help File" : "没有发现帮助文件!"));
}

} // namespace

void CAudioView::OnHelp()
{
    FindHelpFiles();
    const bool english = g_nLanguage != 1;
    const QString& path = english ? m_strHelpEnglish : m_strHelpChinese;
    if (path.isEmpty()) {
        TellHelpMissing(this, english);
        return;
    }
    ++m_nHelpOpening;
    // The desktop may answer after the view has gone.
    ShellOpener().Open(path, [view = QPointer<CAudioView>(this), english](bool opened) {
        if (view)
            view->OnHelpAnswered(opened, english);
    });
}

void CAudioView::OnHelpAnswered(bool opened, bool english)
{
    --m_nHelpOpening;
    if (!opened && !m_bHelpFailureTold) {
        m_bHelpFailureTold = true;
        TellHelpMissing(this, english); // the other openers may answer while the box is still out
    }
    if (m_nHelpOpening == 0)
        m_bHelpFailureTold = false;
}
