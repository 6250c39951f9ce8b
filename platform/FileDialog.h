// The open and save file dialogs behind a replaceable interface, so offscreen tests answer them instead of
// a user.
#pragma once

#include <QString>

#include <memory>

class QWidget;

class CFileDialogs
{
public:
    virtual ~CFileDialogs() = default;
    // The chosen path, or an empty string when the user cancelled. `initial` is the folder (and pattern)
    // the dialog starts in; `filter` uses Qt's filter form, e.g. "All files (*.dia)".
    virtual QString GetOpenFileName(QWidget* parent, const QString& initial, const QString& filter) = 0;
    // The save dialog never asks about overwriting: the caller completes the name first and asks itself.
    virtual QString GetSaveFileName(QWidget* parent, const QString& initial, const QString& filter) = 0;
};

// The dialogs in use; the default shows real QFileDialogs.
CFileDialogs& FileDialogs();
// Replaces the dialogs (tests); null restores the real ones. Returns the one it replaced.
std::unique_ptr<CFileDialogs> SetFileDialogs(std::unique_ptr<CFileDialogs> dialogs);
