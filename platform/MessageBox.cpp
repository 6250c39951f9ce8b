#include "platform/MessageBox.h"

#include "platform/AppTitle.h"
#include "platform/Language.h"
#include "platform/ServiceSlot.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace {

// A box from the moment it is asked for until it is closed.
struct Ask
{
    QPointer<QWidget> parent; // gone before the box's turn: the box is shown without it
    QString text;
    QString caption;
    MbIcon icon = MbIcon::None;
    QMessageBox::StandardButtons buttons;
    std::function<void()> closed;  // a notice's
    QEventLoop* waiting = nullptr; // a question's caller waits in it for the answer
    bool done = false;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
};
using AskPtr = std::shared_ptr<Ask>;

// The boxes are shown without a modal loop of their own: a box's own loop would hold its caller until every
// box asked for inside it had been closed, and show those newest first. Only a question's caller waits, in
// a loop that ends when that box is answered. (A question asked while another question's caller waits
// holds that caller until it is answered too: both wait on one stack.)
//
// A closed notice's callback has a turn: the boxes it asks for are its sequels and come right after it, in
// the order asked, before any box asked for before or meanwhile. Its turn lasts until it returns, also while
// it waits for a question of its own; what others ask meanwhile (from within that wait) goes to the back,
// and no box of theirs comes between its sequels while it can still ask for more.
class CQtNotifier final : public CNotifier
{
public:
    ~CQtNotifier() override
    {
        // Whoever still waits goes on without an answer. Once the application is gone its widgets may no
        // longer be deleted; the process ends with them.
        for (const AskPtr& ask : m_queue)
            Abandon(*ask);
        if (m_open)
            Abandon(*m_open);
        Disconnect();
        if (m_box && QCoreApplication::instance())
            delete m_box.data();
    }

    QMessageBox::StandardButton Show(QWidget* parent, const QString& text, const QString& caption, MbIcon icon,
                                     QMessageBox::StandardButtons buttons) override
    {
        const AskPtr ask = Make(parent, text, caption, icon, buttons, {});
        Enqueue(ask);
        if (!ask->done) {
            QEventLoop loop;
            ask->waiting = &loop;
            ++m_depth;
            loop.exec();
            --m_depth;
            ask->waiting = nullptr;
        }
        // Still unanswered: the application is exiting, which ends every loop (one started now returns at
        // once, so waiting again would spin). The box is taken back.
        if (!ask->done)
            Withdraw(ask);
        return ask->answer;
    }

    void Tell(QWidget* parent, const QString& text, const QString& caption, MbIcon icon,
              QMessageBox::StandardButtons buttons, std::function<void()> closed) override
    {
        Enqueue(Make(parent, text, caption, icon, buttons, std::move(closed)));
    }

private:
    // A closed notice's callback while it runs.
    struct Turn
    {
        int depth = 0;           // the question loops around it: code inside a deeper one is someone else's
        std::size_t sequels = 0; // its sequels still queued; they lead the queue, above those of older turns
    };

    static AskPtr Make(QWidget* parent, const QString& text, const QString& caption, MbIcon icon,
                       QMessageBox::StandardButtons buttons, std::function<void()> closed)
    {
        auto ask = std::make_shared<Ask>();
        ask->parent = parent;
        ask->text = text;
        ask->caption = caption;
        ask->icon = icon;
        ask->buttons = buttons;
        ask->closed = std::move(closed);
        return ask;
    }

    static void Abandon(Ask& ask)
    {
        ask.done = true;
        ask.closed = nullptr;
        if (ask.waiting)
            ask.waiting->quit();
    }

    void Enqueue(const AskPtr& ask)
    {
        if (!m_turns.empty() && m_turns.back().depth == m_depth) {
            Turn& turn = m_turns.back();
            m_queue.insert(m_queue.begin() + static_cast<std::ptrdiff_t>(turn.sequels++), ask);
        } else {
            m_queue.push_back(ask);
        }
        ShowNext();
    }

    // The queued box at `index` leaves the queue.
    void Unlist(std::size_t index)
    {
        m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(index));
        for (auto turn = m_turns.rbegin(); turn != m_turns.rend(); ++turn) {
            if (index < turn->sequels) {
                --turn->sequels;
                return;
            }
            index -= turn->sequels;
        }
    }

    // The newest turn is running, or goes on as soon as the question it waits for is answered, and has no
    // sequel queued: what it asks for next comes first.
    bool Held() const { return !m_turns.empty() && m_depth <= m_turns.back().depth + 1 && m_turns.back().sequels == 0; }

    void ShowNext()
    {
        if (m_open || m_queue.empty() || Held())
            return;
        m_open = m_queue.front();
        Unlist(0);
        static constexpr QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                      QMessageBox::Warning, QMessageBox::Critical,
                                                      QMessageBox::Question};
        auto* box = new QMessageBox(icons[static_cast<int>(m_open->icon)], m_open->caption, m_open->text,
                                    m_open->buttons, m_open->parent.data());
        box->setWindowModality(Qt::ApplicationModal);
        m_box = box;
        m_finished = QObject::connect(box, &QDialog::finished, [this, box] {
            QAbstractButton* pressed = box->clickedButton();
            Closed(pressed ? box->standardButton(pressed) : QMessageBox::NoButton);
            box->deleteLater();
        });
        // A box goes with its parent, unanswered. The next one comes once the parent is gone: shown from
        // inside its deletion, it would be taken along unseen.
        m_destroyed = QObject::connect(box, &QObject::destroyed, [this, ask = m_open] {
            QTimer::singleShot(0, &m_context, [this, ask] {
                if (ask == m_open)
                    Closed(QMessageBox::NoButton);
            });
        });
        box->show();
    }

    void Closed(QMessageBox::StandardButton answer)
    {
        Disconnect();
        m_box = nullptr;
        const AskPtr ask = std::exchange(m_open, nullptr);
        ask->done = true;
        ask->answer = answer;
        if (ask->waiting)
            ask->waiting->quit();
        if (const auto closed = std::exchange(ask->closed, nullptr)) {
            m_turns.push_back({m_depth, 0});
            closed();
            // Sequels it left queued still lead, ahead of those of the turn it ran within.
            const std::size_t left = m_turns.back().sequels;
            m_turns.pop_back();
            if (!m_turns.empty())
                m_turns.back().sequels += left;
        }
        ShowNext();
    }

    void Withdraw(const AskPtr& ask)
    {
        if (ask == m_open) {
            Disconnect();
            delete m_box.data();
            m_open = nullptr;
            ShowNext();
        } else if (const auto at = std::find(m_queue.begin(), m_queue.end(), ask); at != m_queue.end()) {
            Unlist(static_cast<std::size_t>(at - m_queue.begin()));
        }
    }

    void Disconnect()
    {
        QObject::disconnect(m_finished);
        QObject::disconnect(m_destroyed);
    }

    std::deque<AskPtr> m_queue; // asked for and waiting for their turn, in order
    AskPtr m_open;              // the one the user sees
    QPointer<QMessageBox> m_box;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
    QObject m_context;         // what it has the event loop do later ends with it
    int m_depth = 0;           // question loops running
    std::vector<Turn> m_turns; // closed notices' callbacks running, newest last
};

using Slot = ServiceSlot<CNotifier, CQtNotifier>;

} // namespace

void CNotifier::Tell(QWidget* parent, const QString& text, const QString& caption, MbIcon icon,
                     QMessageBox::StandardButtons buttons, std::function<void()> closed)
{
    Show(parent, text, caption, icon, buttons);
    if (closed)
        closed();
}

CNotifier& Notifier() { return Slot::Get(); }

std::unique_ptr<CNotifier> SetNotifier(std::unique_ptr<CNotifier> notifier) { return Slot::Set(std::move(notifier)); }

namespace {

QString Title(const QString& caption) { return caption.isEmpty() ? QString::fromUtf8(kAppTitle) : caption; }

} // namespace

QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, MbIcon icon,
                                       QMessageBox::StandardButtons buttons, const QString& caption)
{
    if (buttons == QMessageBox::StandardButtons(QMessageBox::Ok)) {
        Notifier().Tell(parent, text, Title(caption), icon, buttons, {});
        return QMessageBox::Ok;
    }
    return Notifier().Show(parent, text, Title(caption), icon, buttons);
}

QMessageBox::StandardButton MessageBox2(QWidget* parent, const char* english, const char* chinese, MbIcon icon,
                                        QMessageBox::StandardButtons buttons)
{
    return MessageBox(parent, LangText(english, chinese), icon, buttons);
}

void Notice(QWidget* parent, const QString& text, MbIcon icon, QMessageBox::StandardButtons buttons,
            std::function<void()> closed)
{
    Notifier().Tell(parent, text, Title(QString()), icon, buttons, std::move(closed));
}

void Notice2(QWidget* parent, const char* english, const char* chinese, MbIcon icon,
             QMessageBox::StandardButtons buttons, std::function<void()> closed)
{
    Notice(parent, LangText(english, chinese), icon, buttons, std::move(closed));
}
