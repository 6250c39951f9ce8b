/*
 * Builds the About box: a fixed-size dialog laid out in dialog units, with the program icon, a
 * title label, a second line of text and an OK button that accepts. The caption, title and second
 * line are filled for g_nLanguage 0 (English) or 1 (Chinese); any other value leaves all three
 * empty.
 */
#include "app/AboutDlg.h"

#include "app/MainFrm.h"
#include "platform/CtrlId.h"
#include "platform/Dlu.h"
#include "platform/Language.h"
#include "platform/Resources.h"
#include "res/resource.h"

#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    constexpr DluFont font = DluFont::Other;
    // Sizes and every rectangle below are in dialog units of the Other font, turned into pixels by
    // the Dlu helpers.
    setFixedSize(DluX(212, font), DluY(81, font));

    auto* icon = new QLabel(this);
    SetCtrlId(icon, 128);
    icon->setPixmap(Bitmap(IDB_PROGRAM_ICON));
    icon->setGeometry(DluRect(11, 14, 21, 20, font));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_static1000 = new QLabel(this);
    SetCtrlId(m_static1000, 1000);
    m_static1000->setGeometry(DluRect(40, 14, 160, 10, font));

    auto* line2 = new QLabel(this);
    line2->setGeometry(DluRect(40, 30, 160, 10, font));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetCtrlId(ok, 1);
    ok->setGeometry(DluRect(155, 58, 50, 14, font));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    if (g_nLanguage == 0) {
        m_strCaption = QStringLiteral("About");
        m_strTitle = QString::fromUtf8(kAppTitle);
        line2->setText(QStringLiteral("Multichannel audio processor control"));
    } else if (g_nLanguage == 1) {
        m_strCaption = QString::fromUtf8("关于");
        m_strTitle = QString::fromUtf8(kAppTitle);
        line2->setText(QString::fromUtf8("多通道音频处理器控制程序"));
    }
    // The title label and the window caption are set after the language branch, so both stay empty
    // for an unknown language.
    m_static1000->setText(m_strTitle);
    setWindowTitle(m_strCaption);
}
