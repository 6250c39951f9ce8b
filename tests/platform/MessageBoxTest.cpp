// The program's real message boxes on the offscreen platform, asked for while another box is open: one box
// at a time in the order asked, none lost; a notice's caller goes on at once and a question's caller gets
// the user's own answer as soon as the user gives it; a box whose parent goes is still shown; the boxes a
// closed notice asks for come right after it; an application exit ends the program while boxes wait and takes
// back the question that waited.
#include "platform/MessageBox.h"
#include "support/BoxUser.h"
#include "support/EventWait.h"
#include "support/ModalBoxWatcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Button = QMessageBox::StandardButton;

const QString kQuestion = QStringLiteral("room.dia already exists.\nDo you want to replace it?");
const QString kFirst = QStringLiteral("The device refused a change!");
const QString kSecond = QStringLiteral("Unable to Open Network Link!");
const QString kLater = QStringLiteral("The device refused the effect preset!");

Button Ask(QWidget* parent = nullptr)
{
    return MessageBox(parent, kQuestion, MbIcon::Warning, QMessageBox::Yes | QMessageBox::No);
}

class MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { SetNotifier(nullptr); }
    // A fresh notifier closes whatever a failed test left open.
    void TearDown() override { SetNotifier(nullptr); }
};

TEST_F(MessageBoxTest, NoticesAskedWhileAQuestionIsOpenComeAfterItOldestFirstAndItsCallerIsAnsweredFirst)
{
    QStringList log;
    bool firstAsked = false;
    bool secondAsked = false;
    // The user answers the question once both notices have been asked for.
    BoxUser user([&](QMessageBox& box) -> BoxUser::Button {
        if (box.text() != kQuestion)
            return QMessageBox::Ok;
        if (firstAsked && secondAsked)
            return QMessageBox::Yes;
        return std::nullopt;
    });
    // Each from an event of its own, as a timer and the link ask for theirs.
    QTimer::singleShot(1, [&] {
        firstAsked = true;
        Notice(nullptr, kFirst, MbIcon::Warning, QMessageBox::Ok, [&] { log << "first closed"; });
        log << "first went on";
    });
    QTimer::singleShot(1, [&] {
        secondAsked = true;
        MessageBox(nullptr, kSecond);
        log << "second went on";
    });

    const Button answer = Ask();
    log << "question answered";
    const QStringList seenAtTheAnswer = user.Seen();
    ASSERT_TRUE(PumpUntil([&] { return user.Seen().size() == 3; }));
    ASSERT_TRUE(ModalBoxWatcher::WaitAllClosed());

    EXPECT_EQ(answer, QMessageBox::Yes);
    EXPECT_EQ(seenAtTheAnswer, QStringList{kQuestion}) << "answered before the notices open";
    EXPECT_EQ(log, (QStringList{"first went on", "second went on", "question answered", "first closed"}));
    EXPECT_EQ(user.Seen(), (QStringList{kQuestion, kFirst, kSecond}));
    EXPECT_EQ(user.MostOpen(), 1);
}

TEST_F(MessageBoxTest, AQuestionWaitsForTheBoxesAskedBeforeItAndGetsTheUsersOwnAnswerAsSoonAsItIsGiven)
{
    bool questionAsked = false;
    bool laterAsked = false;
    std::optional<Button> answer;
    QStringList seenAtTheAnswer;
    BoxUser user([&](QMessageBox& box) -> BoxUser::Button {
        if (box.text() == kFirst) // read until the question has been asked for
            return questionAsked ? BoxUser::Button(QMessageBox::Ok) : std::nullopt;
        if (box.text() == kQuestion) {
            // A notice comes up while the user reads the question: it waits for the answer.
            if (!laterAsked) {
                laterAsked = true;
                MessageBox(nullptr, kLater);
            }
            return QMessageBox::No;
        }
        return QMessageBox::Ok;
    });
    QTimer::singleShot(1, [] { MessageBox(nullptr, kFirst); });
    QTimer::singleShot(1, [] { MessageBox(nullptr, kSecond); });
    QTimer::singleShot(1, [&] {
        questionAsked = true;
        answer = Ask();
        seenAtTheAnswer = user.Seen();
    });
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value() && user.Seen().size() == 4; }));
    ASSERT_TRUE(ModalBoxWatcher::WaitAllClosed());

    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(user.Seen(), (QStringList{kFirst, kSecond, kQuestion, kLater}));
    EXPECT_EQ(seenAtTheAnswer, (QStringList{kFirst, kSecond, kQuestion})) << "answered before the later notice";
    EXPECT_EQ(user.MostOpen(), 1);
}

TEST_F(MessageBoxTest, ABoxWhoseParentGoesWhileItWaitsIsShownWithoutIt)
{
    for (const bool question : {false, true}) {
        SCOPED_TRACE(question ? "a question" : "a notice");
        QPointer<QWidget> parent = new QWidget;
        bool parentGone = false;
        std::optional<Button> answer;
        std::optional<QWidget*> shownParent;
        BoxUser user([&](QMessageBox& box) -> BoxUser::Button {
            if (box.text() == kFirst) // read until the parent is gone
                return parentGone ? BoxUser::Button(QMessageBox::Ok) : std::nullopt;
            shownParent = box.parentWidget();
            return question ? QMessageBox::Yes : QMessageBox::Ok;
        });
        QTimer::singleShot(1, [] { MessageBox(nullptr, kFirst); });
        QTimer::singleShot(1, [&] { answer = question ? Ask(parent) : MessageBox(parent, kSecond); });
        QTimer::singleShot(1, [&] {
            delete parent.data();
            parentGone = true;
        });
        ASSERT_TRUE(PumpUntil([&] { return answer.has_value() && shownParent.has_value(); }));
        ASSERT_TRUE(ModalBoxWatcher::WaitAllClosed());

        EXPECT_EQ(user.Seen(), (QStringList{kFirst, question ? kQuestion : kSecond}));
        EXPECT_EQ(shownParent, nullptr);
        EXPECT_EQ(answer, question ? QMessageBox::Yes : QMessageBox::Ok);
    }
}

TEST_F(MessageBoxTest, ABoxOfAParentThatGoesWhileItsOtherBoxIsOpenIsShownWithoutIt)
{
    for (const bool question : {false, true}) {
        SCOPED_TRACE(question ? "a question" : "a notice");
        QPointer<QWidget> parent = new QWidget;
        std::optional<Button> answer;
        std::optional<QWidget*> shownParent;
        BoxUser user([&](QMessageBox& box) -> BoxUser::Button {
            if (box.text() == kFirst) {
                // The window closes while the user reads its first box; its next box waits.
                delete parent.data();
                return std::nullopt;
            }
            shownParent = box.parentWidget();
            return question ? QMessageBox::Yes : QMessageBox::Ok;
        });
        QTimer::singleShot(1, [&] { MessageBox(parent, kFirst); });
        QTimer::singleShot(1, [&] { answer = question ? Ask(parent) : MessageBox(parent, kSecond); });
        ASSERT_TRUE(PumpUntil([&] { return answer.has_value() && shownParent.has_value(); }))
            << "seen: " << user.Seen().join(u'|').toStdString();
        ASSERT_TRUE(ModalBoxWatcher::WaitAllClosed());

        EXPECT_TRUE(parent.isNull());
        EXPECT_EQ(user.Seen(), (QStringList{kFirst, question ? kQuestion : kSecond}));
        EXPECT_EQ(shownParent, nullptr);
        EXPECT_EQ(answer, question ? QMessageBox::Yes : QMessageBox::Ok);
    }
}

// A closed notice's callback asks a question and, once it is answered, a notice: both come right after the
// closed notice, before a box asked for before and one another caller asks for while the question is open.
TEST_F(MessageBoxTest, TheBoxesAClosedNoticeAsksForComeRightAfterItAlsoAcrossItsWaitForAnAnswer)
{
    const QString kOlder = QStringLiteral("Older");
    const QString kMeanwhile = QStringLiteral("Asked while the question is open");
    const QString kAfter = QStringLiteral("After the answer");
    bool olderAsked = false;
    std::optional<Button> answer;
    BoxUser user([&](QMessageBox& box) -> BoxUser::Button {
        if (box.text() == kFirst) // read until the older box has been asked for
            return olderAsked ? BoxUser::Button(QMessageBox::Ok) : std::nullopt;
        if (box.text() == kQuestion) {
            if (!box.property("meanwhile").toBool()) {
                box.setProperty("meanwhile", true);
                MessageBox(nullptr, kMeanwhile);
            }
            return QMessageBox::No;
        }
        return QMessageBox::Ok;
    });
    QTimer::singleShot(1, [&] {
        Notice(nullptr, kFirst, MbIcon::Warning, QMessageBox::Ok, [&] {
            answer = Ask();
            MessageBox(nullptr, kAfter);
        });
    });
    QTimer::singleShot(1, [&] {
        olderAsked = true;
        MessageBox(nullptr, kOlder);
    });
    ASSERT_TRUE(PumpUntil([&] { return user.Seen().size() == 5; })) << user.Seen().join(u'|').toStdString();
    ASSERT_TRUE(ModalBoxWatcher::WaitAllClosed());

    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(user.Seen().join(u'|').toStdString(),
              (QStringList{kFirst, kQuestion, kAfter, kOlder, kMeanwhile}.join(u'|').toStdString()));
    EXPECT_EQ(user.MostOpen(), 1);
}

TEST_F(MessageBoxTest, AnOpenQuestionGoesWithItsParentUnansweredAndTheNextBoxComes)
{
    QPointer<QWidget> parent = new QWidget;
    std::optional<Button> answer;
    std::optional<QWidget*> shownParent;
    BoxUser user([&](QMessageBox& box) -> BoxUser::Button {
        if (box.text() != kQuestion)
            return QMessageBox::Ok;
        // The parent window closes while the user reads the question.
        shownParent = box.parentWidget();
        delete parent.data();
        return std::nullopt;
    });
    QTimer::singleShot(1, [&] { answer = Ask(parent); });
    QTimer::singleShot(1, [] { MessageBox(nullptr, kLater); });
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value() && user.Seen().size() == 2; }));
    ASSERT_TRUE(ModalBoxWatcher::WaitAllClosed());

    EXPECT_TRUE(parent.isNull());
    EXPECT_NE(shownParent, nullptr);
    EXPECT_EQ(answer, QMessageBox::NoButton);
    EXPECT_EQ(user.Seen(), (QStringList{kQuestion, kLater}));
}

// Ends the test program when what it guards never returns, so a hang fails instead of stalling the run.
class HangGuard
{
public:
    explicit HangGuard(const char* what)
            : m_thread([this, what] {
                  std::unique_lock lock(m_mutex);
                  if (!m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_over; })) {
                      std::fprintf(stderr, "Never returned: %s\n", what);
                      std::abort();
                  }
              })
    {}
    ~HangGuard()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_over = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_over = false;
    std::thread m_thread;
};

TEST_F(MessageBoxTest, AnApplicationExitEndsTheProgramWhileAQuestionWaits)
{
    bool questionAsked = false;
    bool exited = false;
    bool returned = false;
    std::optional<Button> answer;
    // The program is told to end while the user still reads the first box, and closes it afterwards.
    BoxUser user([&](QMessageBox& box) -> BoxUser::Button {
        if (questionAsked && !exited) {
            exited = true;
            QCoreApplication::exit(3);
        }
        if (!returned)
            return std::nullopt;
        return box.button(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    });
    QTimer::singleShot(1, [] { MessageBox(nullptr, kFirst); });
    QTimer::singleShot(1, [&] {
        questionAsked = true;
        answer = Ask();
    });
    int code = 0;
    {
        const HangGuard guard("the application's event loop after an exit while a box waits");
        code = QApplication::exec(); // as the program's main runs it
    }
    EXPECT_EQ(code, 3);
    EXPECT_EQ(answer, QMessageBox::NoButton) << "the question's caller went on, unanswered";
    EXPECT_EQ(user.Seen(), QStringList{kFirst});

    // The question was taken back: once the first box is closed, the next box asked for comes, not it.
    returned = true;
    MessageBox(nullptr, kLater);
    ASSERT_TRUE(PumpUntil([&] { return user.Seen().size() >= 2; }));
    ASSERT_TRUE(ModalBoxWatcher::WaitAllClosed());
    EXPECT_EQ(user.Seen().join(u'|').toStdString(), (QStringList{kFirst, kLater}.join(u'|').toStdString()));
}

} // namespace
