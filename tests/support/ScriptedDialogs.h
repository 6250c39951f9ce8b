// Stand-ins for the file-dialog and shell-opener seams: the dialogs answer with the next scripted path
// (empty: cancelled) and record what they were shown; the opener records the paths it was asked to open and
// answers at once.
#pragma once

#include "platform/FileDialog.h"
#include "platform/ShellOpener.h"

#include <QStringList>

#include <deque>

class ScriptedFileDialogs final : public CFileDialogs
{
public:
    struct Shown
    {
        bool save;
        QString filter;
    };

    QString GetOpenFileName(QWidget*, const QString&, const QString& filter) override { return Next(false, filter); }
    QString GetSaveFileName(QWidget*, const QString&, const QString& filter) override { return Next(true, filter); }

    std::deque<QString> answers;
    std::vector<Shown> shown;

private:
    QString Next(bool save, const QString& filter)
    {
        shown.push_back({save, filter});
        if (answers.empty())
            return {};
        QString path = answers.front();
        answers.pop_front();
        return path;
    }
};

class RecordingOpener final : public CShellOpener
{
public:
    void Open(const QString& path, Done done) override
    {
        opened << path;
        if (done)
            done(succeed);
    }
    QStringList opened;
    bool succeed = true;
};

// Installs both stand-ins for one test; the real ones come back at the end of the scope.
struct SeamGuard
{
    ScriptedFileDialogs* dialogs = Install<ScriptedFileDialogs>(SetFileDialogs);
    RecordingOpener* opener = Install<RecordingOpener>(SetShellOpener);
    ~SeamGuard()
    {
        SetFileDialogs(nullptr);
        SetShellOpener(nullptr);
    }

private:
    template <class T, class Setter>
    static T* Install(Setter set)
    {
        auto own = std::make_unique<T>();
        T* raw = own.get();
        set(std::move(own));
        return raw;
    }
};
