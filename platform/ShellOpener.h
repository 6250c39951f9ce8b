// Opening a document with the desktop's handler for its type, behind a replaceable interface so tests can
// see what would have been opened.
#pragma once

#include <QString>

#include <memory>

class CShellOpener
{
public:
    virtual ~CShellOpener() = default;
    // False when the desktop could not open the file.
    virtual bool Open(const QString& path) = 0;
};

// The opener in use; the default hands the file to QDesktopServices.
CShellOpener& ShellOpener();
// Replaces the opener (tests); null restores the real one. Returns the one it replaced.
std::unique_ptr<CShellOpener> SetShellOpener(std::unique_ptr<CShellOpener> opener);
