#include "platform/FileDialog.h"

#include "platform/Language.h"

#include <QFileDialog>

namespace {

class CQtFileDialogs final : public CFileDialogs
{
public:
    QString GetOpenFileName(QWidget* parent, const QString& initial, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, LangText("Open", "打开"), initial, filter);
    }
    QString GetSaveFileName(QWidget* parent, const QString& initial, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, LangText("Save As", "另存为"), initial, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
};

std::unique_ptr<CFileDialogs>& Current()
{
    static std::unique_ptr<CFileDialogs> dialogs = std::make_unique<CQtFileDialogs>();
    return dialogs;
}

} // namespace

CFileDialogs& FileDialogs() { return *Current(); }

std::unique_ptr<CFileDialogs> SetFileDialogs(std::unique_ptr<CFileDialogs> dialogs)
{
    auto old = std::move(Current());
    Current() = dialogs ? std::move(dialogs) : std::make_unique<CQtFileDialogs>();
    return old;
}
