// Control ids live on as a widget's objectName ("id2370"), so handlers and tests find a control by id.
#pragma once

#include <QString>
#include <QWidget>

inline void SetCtrlId(QWidget* w, int id) { w->setObjectName(QStringLiteral("id%1").arg(id)); }

// The id of a control, 0 when it has none.
inline int CtrlId(const QWidget* w)
{
    const QString name = w->objectName();
    if (!name.startsWith(QLatin1String("id")))
        return 0;
    bool ok = false;
    const int id = name.mid(2).toInt(&ok);
    return ok ? id : 0;
}
