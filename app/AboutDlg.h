// The About box: the program's name and version in the language in force.
#pragma once

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* m_static1000 = nullptr;
    QString m_strCaption;
    QString m_strTitle;
};
