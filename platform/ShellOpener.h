// Opening a document with the desktop's handler for its type, behind a replaceable interface so tests can
// see what would have been opened.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class CShellOpener
{
public:
    // Told once whether the desktop opened the file.
    using Done = std::function<void(bool opened)>;

    virtual ~CShellOpener() = default;
    virtual void Open(const QString& path, Done done) = 0;
};

// The opener in use; the default runs the desktop's xdg-open and answers from the event loop once it has
// ended (false when it could not be started or ended with a failure), never from inside Open.
CShellOpener& ShellOpener();
// Replaces the opener (tests); null restores the real one. Returns the one it replaced.
std::unique_ptr<CShellOpener> SetShellOpener(std::unique_ptr<CShellOpener> opener);
