#include "platform/ShellOpener.h"

#include "platform/ServiceSlot.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTimer>

namespace {

// Runs xdg-open itself, since only its exit status tells whether anything could open the file (merely
// starting it says nothing). xdg-open may stay until the browser it started is closed, so its end is awaited
// by signal, never by blocking. The process belongs to the application: at exit an xdg-open still waiting is
// ended, since Qt kills what a QProcess still runs when the object goes; that is the xdg-open process alone,
// and a browser it started runs on.
class CDesktopOpener final : public CShellOpener
{
public:
    void Open(const QString& path, Done done) override
    {
        auto* process = new QProcess(QCoreApplication::instance()); // owned by the application
        process->setProgram(QStringLiteral("xdg-open"));
        process->setArguments({path});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedChannels); // no pipe a browser could outlive
        const auto answer = [process, done = std::move(done)](bool opened) {
            if (QCoreApplication::closingDown())
                return; // the application is ending the process as it goes
            process->disconnect();
            process->deleteLater();
            // From the event loop: the receiver may show a modal box, which must not run inside QProcess's
            // own signals, nor inside Open: a missing xdg-open is told from the event loop, but a start that
            // fails before anything runs (no program named, a channel or the fork failing) is told from
            // within start().
            if (done)
                QTimer::singleShot(0, QCoreApplication::instance(), [done, opened] { done(opened); });
        };
        QObject::connect(process, &QProcess::finished, process, [answer](int code, QProcess::ExitStatus status) {
            answer(status == QProcess::NormalExit && code == 0);
        });
        QObject::connect(process, &QProcess::errorOccurred, process, [answer](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                answer(false); // no finished follows
        });
        process->start();
    }
};

using Slot = ServiceSlot<CShellOpener, CDesktopOpener>;

} // namespace

CShellOpener& ShellOpener() { return Slot::Get(); }

std::unique_ptr<CShellOpener> SetShellOpener(std::unique_ptr<CShellOpener> opener)
{
    return Slot::Set(std::move(opener));
}
