// A processor on USB that this user may not open: the USB message points at the udev rule we ship.
#include "link/Command.h"
#include "link/LinkControl.h"
#include "link/UsbLink.h"
#include "model/Audio_Data.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "support/FakeUsbProcessor.h"
#include "support/RecordingNotifier.h"
#include "support/WinMessageRecorder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Sets the link type to USB for the test and restores the globals afterwards. Members are built in
// declaration order, so the backend guard installs the fake device before the control and the USB
// link are built on it.
class UsbAccess : public testing::Test
{
protected:
    void SetUp() override { g_nLinkType = kLinkUsb; }
    void TearDown() override
    {
        control.CloseLink();
        g_nLinkType = kLinkNone;
        g_nLanguage = m_language;
    }

    NotifierGuard boxes;
    CFakeUsbProcessor device;
    CFakeUsbProcessor::BackendGuard useDevice{device};
    CAudio_Data data;
    CCommand cmd;
    WinMessageRecorder results;
    CLinkControl control{cmd, data, &results};
    CUsbLink usb{control, cmd, device.Backend()};

private:
    // Captures the language set before the test runs, so TearDown can restore it after the test
    // changes it.
    int m_language = g_nLanguage;
};

TEST_F(UsbAccess, ADeniedDeviceNamesTheUdevRuleAndAMissingOneDoesNot)
{
    // Makes any open of the processor's path fail for lack of permission, while the device still
    // counts as present.
    device.Backend().Deny(CFakeUsbProcessor::kPath);
    for (const int language : {0, 1}) {
        g_nLanguage = language;
        boxes.rec->boxes.clear();
        EXPECT_FALSE(control.OpenLink());
        EXPECT_FALSE(control.IsConnected());
        // Each failed open shows exactly one message box.
        ASSERT_EQ(boxes.rec->Texts().size(), 1);
        const QString text = boxes.rec->Texts()[0];
        EXPECT_TRUE(
            text.startsWith(QString::fromUtf8(language == 0 ? "Unable to Open USB Link!" : "不能打开 USB 连接!")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("udev/70-sonavelt.rules"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("README"))) << text.toStdString();
    }
    // A denied open is never counted as an open of the device.
    EXPECT_EQ(device.OpenCount(), 0);

    // Not plugged in at all: the plain message, since no rule would help.
    g_nLanguage = 0;
    // Once the device is gone, the message must be the bare text with no rule or README hint.
    device.Remove();
    boxes.rec->boxes.clear();
    EXPECT_FALSE(control.OpenLink());
    EXPECT_EQ(boxes.rec->Texts(), QStringList{"Unable to Open USB Link!"});
}

// Reads the shipped rule file and keeps only lines that are neither blank nor comments, and there
// must be exactly one. Splitting on ", " means each of the four parts has to appear as a whole
// field, in any order.
TEST(UsbAccessRule, TheShippedRuleGivesTheSeatUserTheProcessorsHidrawNode)
{
    QFile rule(QStringLiteral(SONAVELT_SOURCE_DIR "/udev/70-sonavelt.rules"));
    ASSERT_TRUE(rule.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList rules;
    while (!rule.atEnd()) {
        const QString line = QString::fromUtf8(rule.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            rules << line;
    }
    ASSERT_EQ(rules.size(), 1);
    for (const char* part :
         {"SUBSYSTEM==\"hidraw\"", "ATTRS{idVendor}==\"0483\"", "ATTRS{idProduct}==\"5750\"", "TAG+=\"uaccess\""})
        EXPECT_TRUE(rules[0].split(QStringLiteral(", ")).contains(QString::fromLatin1(part))) << part;
}

} // namespace
