/*
 * Supplies the real Qt file dialogs as the default behind CFileDialogs. FileDialogs returns
 * whatever the ServiceSlot currently holds, and SetFileDialogs swaps in a replacement and hands
 * back the previous one.
 */
#include "platform/FileDialog.h"

#include "platform/Language.h"
#include "platform/ServiceSlot.h"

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
        // DontConfirmOverwrite leaves the overwrite question to the caller, and the nullptr asks
        // for no selected-filter output.
        return QFileDialog::getSaveFileName(parent, LangText("Save As", "另存为"), initial, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
};

using Slot = ServiceSlot<CFileDialogs, CQtFileDialogs>;

} // namespace

CFileDialogs& FileDialogs() { return Slot::Get(); }

std::unique_ptr<CFileDialogs> SetFileDialogs(std::unique_ptr<CFileDialogs> dialogs)
{
    return Slot::Set(std::move(dialogs));
}
