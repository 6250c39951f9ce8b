// The "transmitting Data" notice: a small modeless window that blinks while a whole-preset transfer runs
// and hides itself once the view's busy flag is back to 0.
#pragma once

#include <QDialog>
#include <QTimer>

class CFontStatic;

class CDisplayDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kBlinkTimerId = 8;
    static constexpr int kBlinkIntervalMs = 200;

    explicit CDisplayDlg(QWidget* pParent);

    void ShowNotice();
    void HideNotice();
    void SetEnglishText();
    void SetChineseText();
    void Destroy();
    void OnTimer(int id);

    // The view's busy flag, set by the view before every show.
    int* m_pBusy = nullptr;

    bool IsTimerRunning() const { return m_timer.isActive(); }
    int TimerInterval() const { return m_timer.interval(); }
    QColor TextColor() const;
    QString Text() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowText(const QString& text);

    CFontStatic* m_stText = nullptr; // id 2268
    bool m_bBrush = true;            // the dialog background brush, gone after a close attempt
    int m_nBlink = 1;
    QString m_strText;
    QTimer m_timer;
};
