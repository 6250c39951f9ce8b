// A user at the program's real message boxes (no test notifier installed) who looks at the screen every few
// milliseconds, as a person would: notes each box the first time it is open, and presses on the open box
// the button `press` names, or leaves it open for now and looks again. It acts the same whether the box's
// caller waits for it or went on, so a test reads the same against any way of waiting for boxes.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>

class BoxUser : public QObject
{
public:
    using Button = std::optional<QMessageBox::StandardButton>;
    // What to press on the box that is open; nothing leaves it open for now.
    using Press = std::function<Button(QMessageBox&)>;

    explicit BoxUser(Press press) : m_press(std::move(press)) { Schedule(); }

    // The texts of the boxes in the order they opened.
    const QStringList& Seen() const { return m_seen; }
    // The most boxes seen open at one time.
    int MostOpen() const { return m_mostOpen; }

private:
    // A fresh single-shot each time: `press` may run event loops, in which the user goes on looking.
    void Schedule()
    {
        QTimer::singleShot(2, this, [this] { Look(); });
    }

    void Look()
    {
        Schedule();
        const QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Boxes may take an old one's address: mark the ones seen.
        if (!box->property("seenByUser").toBool()) {
            box->setProperty("seenByUser", true);
            m_seen << box->text();
            const QWidgetList windows = QApplication::topLevelWidgets();
            const auto open = std::count_if(windows.begin(), windows.end(),
                                            [](QWidget* w) { return qobject_cast<QMessageBox*>(w) && w->isVisible(); });
            m_mostOpen = std::max(m_mostOpen, static_cast<int>(open));
        }
        const Button button = m_press(*box);
        if (!button || !box || !box->isVisible())
            return;
        if (QAbstractButton* b = box->button(*button))
            QTest::mouseClick(b, Qt::LeftButton);
    }

    Press m_press;
    QStringList m_seen;
    int m_mostOpen = 0;
};
