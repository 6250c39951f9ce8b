#include "platform/ShellOpener.h"

#include "platform/ServiceSlot.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class CDesktopOpener final : public CShellOpener
{
public:
    bool Open(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

using Slot = ServiceSlot<CShellOpener, CDesktopOpener>;

} // namespace

CShellOpener& ShellOpener() { return Slot::Get(); }

std::unique_ptr<CShellOpener> SetShellOpener(std::unique_ptr<CShellOpener> opener)
{
    return Slot::Set(std::move(opener));
}
