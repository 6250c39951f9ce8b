// The Connect dialog's controls as the tests reach them: by control id, and the entries of the ID list.
#pragma once

#include "app/ConnectDlg.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

template <class T>
T* Ctl(CConnectDlg& dlg, int id)
{
    return dlg.findChild<T*>(QStringLiteral("id%1").arg(id));
}

inline QStringList IdItems(CConnectDlg& dlg)
{
    auto* list = Ctl<QComboBox>(dlg, CConnectDlg::IDC_ID_LIST);
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}
