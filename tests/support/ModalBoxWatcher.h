// Watches for the program's real modal message boxes while a test drives it. Each box that opens is counted
// with its text; `inside` runs while the box blocks every other window (the link and the timers go on), and
// then the box's OK button is clicked. A box that opens on top of
// another is seen and closed too, so a test that expects one box fails instead of hanging. The program's
// boxes are real only while no test notifier is installed (SetNotifier(nullptr)).
#pragma once

#include "platform/MessageBox.h"
#include "support/EventWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

class ModalBoxWatcher : public QObject
{
public:
    using Inside = std::function<void(QMessageBox&)>;

    explicit ModalBoxWatcher(Inside inside = {}) : m_inside(std::move(inside)) { Schedule(); }

    int Count() const { return static_cast<int>(m_texts.size()); }
    // The most boxes seen open at one time.
    int MostOpen() const { return m_mostOpen; }
    const QStringList& Texts() const { return m_texts; }
    // Runs the event loop until every box asked for so far has been seen and closed: a box waiting for its
    // turn opens as the one before it closes, so none is open once all are done.
    static bool WaitAllClosed()
    {
        QCoreApplication::sendPostedEvents();
        return PumpUntil([] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::none_of(windows.begin(), windows.end(),
                                [](QWidget* w) { return qobject_cast<QMessageBox*>(w) && w->isVisible(); });
        });
    }

private:
    // A fresh single-shot each time: a timer does not fire again while its own slot runs, and `inside`
    // runs event loops of its own.
    void Schedule()
    {
        QTimer::singleShot(5, this, [this] { Look(); });
    }

    void Look()
    {
        Schedule();
        // A box goes once it is closed, maybe while `inside` runs; a new one may take an old one's address:
        // mark the ones seen.
        const QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("watched").toBool())
            return;
        box->setProperty("watched", true);
        m_texts << box->text();
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            open += qobject_cast<QMessageBox*>(w) && w->isVisible() ? 1 : 0;
        m_mostOpen = std::max(m_mostOpen, open);
        if (m_inside)
            m_inside(*box);
        if (!box || !box->isVisible())
            return; // closed meanwhile
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    }

    Inside m_inside;
    QStringList m_texts;
    int m_mostOpen = 0;
};

// Shows the program's message box and runs `inside` while it is open; the number of boxes that opened by
// the time it was closed.
inline int ShowBoxWhile(const std::function<void()>& inside)
{
    ModalBoxWatcher boxes([&](QMessageBox&) { inside(); });
    bool closed = false;
    Notice(nullptr, QStringLiteral("The device refused a change!"), MbIcon::None, QMessageBox::Ok,
           [&] { closed = true; });
    PumpUntil([&] { return closed; });
    return boxes.Count();
}
