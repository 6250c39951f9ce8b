/*
 * Shows a fixed-size notice with one centred label, whose text matches the caption, blinking
 * between dark blue and red every 200 ms. ShowNotice places the notice and starts the timer. Each
 * tick reads the busy flag that m_pBusy points to: it blinks while the flag is nonzero and hides
 * once it is 0 or unset. Destroy stops the timer and hides the window without deleting it.
 */
#include "app/DisplayDlg.h"

#include "controls/FontStatic.h"
#include "platform/Color.h"
#include "platform/CtrlId.h"
#include "platform/DialogKeys.h"
#include "platform/Dlu.h"
#include "platform/Language.h"

#include <QCloseEvent>
#include <QPainter>

namespace {
constexpr COLORREF kDarkBlue = 0x800000;
constexpr COLORREF kRed = 0x0000FF;
constexpr DluFont kFont = DluFont::Other; // Arial 10
} // namespace

CDisplayDlg::CDisplayDlg(QWidget* pParent) : QDialog(pParent)
{
    SetCtrlId(this, 271);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(DluX(187, kFont), DluY(52, kFont));

    m_stText = new CFontStatic(this);
    SetCtrlId(m_stText, 2268);
    // Wider than the template's 69 units and centred, so the English text fits at this font.
    m_stText->setGeometry(DluRect(40, 18, 107, 14, kFont));
    m_stText->SetCentered(true);

    m_timer.setInterval(kBlinkIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kBlinkTimerId); });

    // Any other language value leaves m_strText and the caption empty.
    if (g_nLanguage == 0)
        SetEnglishText();
    else if (g_nLanguage == 1)
        SetChineseText();
    m_nBlink = 1;
    m_stText->SetFontStyle(m_strText, 18, kDarkBlue, 33);
    m_stText->SetText(m_strText);
}

void CDisplayDlg::ShowNotice()
{
    // The notice always appears at the same screen position, 300 by 200 pixels from the origin.
    move(300, 200);
    m_timer.start();
    show();
    raise();
}

void CDisplayDlg::HideNotice()
{
    m_timer.stop();
    hide();
}

void CDisplayDlg::SetEnglishText() { ShowText(QStringLiteral("transmitting Data")); }

void CDisplayDlg::SetChineseText() { ShowText(QString::fromUtf8("数据传输中")); }

void CDisplayDlg::ShowText(const QString& text)
{
    // The caption and the label say the same.
    m_strText = text;
    setWindowTitle(text);
    m_stText->SetText(text);
}

void CDisplayDlg::Destroy()
{
    m_bBrush = false;
    m_timer.stop();
    hide();
}

void CDisplayDlg::OnTimer(int id)
{
    if (id != kBlinkTimerId)
        return;
    // A null flag counts as idle, so the notice hides on its first tick.
    if (m_pBusy != nullptr && *m_pBusy != 0) {
        // m_nBlink flips each tick: 1 shows dark blue, 0 shows red.
        m_nBlink = m_nBlink == 0 ? 1 : 0;
        m_stText->SetTextColor(m_nBlink == 1 ? kDarkBlue : kRed);
    } else {
        HideNotice();
    }
}

QColor CDisplayDlg::TextColor() const { return m_stText->TextColour(); }

QString CDisplayDlg::Text() const { return m_stText->Text(); }

void CDisplayDlg::closeEvent(QCloseEvent* event)
{
    // The close button only drops the background brush; the notice stays until the transfer ends.
    m_bBrush = false;
    update();
    // Ignoring the event keeps the window open; only HideNotice or Destroy hide it.
    event->ignore();
}

void CDisplayDlg::keyPressEvent(QKeyEvent* event)
{
    if (!TakeDialogKey(this, event))
        QWidget::keyPressEvent(event);
}

void CDisplayDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // After a close attempt or Destroy, the palette's window colour is painted instead of the
    // dialog face.
    painter.fillRect(rect(), m_bBrush ? FromColorRef(kDialogFace) : palette().color(QPalette::Window));
}
