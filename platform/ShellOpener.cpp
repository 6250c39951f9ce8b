#include "platform/ShellOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class CDesktopOpener final : public CShellOpener
{
public:
    bool Open(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

std::unique_ptr<CShellOpener>& Current()
{
    static std::unique_ptr<CShellOpener> opener = std::make_unique<CDesktopOpener>();
    return opener;
}

} // namespace

CShellOpener& ShellOpener() { return *Current(); }

std::unique_ptr<CShellOpener> SetShellOpener(std::unique_ptr<CShellOpener> opener)
{
    auto old = std::move(Current());
    Current() = opener ? std::move(opener) : std::make_unique<CDesktopOpener>();
    return old;
}
