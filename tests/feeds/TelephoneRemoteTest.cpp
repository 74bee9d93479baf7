#include "feeds/TelephoneRemote.h"

#include "FeedsFixture.h"
#include "engine/FeedsLink.h"
#include "feeds/OutputFeeds.h"
#include "platform/SecretCode.h"
#include "platform/TelephoneLine.h"

#include <QLabel>
#include <QTimer>

namespace {

class Telephone : public FeedsFixture {
protected:
    void SetUp() override
    {
        FeedsFixture::SetUp();
        Settings.playout.SecretPhoneCode = SecretCode::hash(1234);
        TelephoneLines::setFactory([this] {
            auto made = std::make_unique<SimulatedTelephoneLine>();
            line = made.get();
            return made;
        });
        remote = std::make_unique<TelephoneRemote>(&panel, [this](int key) { keys << key; });
    }
    void TearDown() override
    {
        remote.reset();
        TelephoneLines::setFactory({});
        FeedsFixture::TearDown();
    }
    // An answered call that has keyed the access code.
    void admitted()
    {
        line->ring();
        line->connectCall();
        line->press("0001234");
    }

    QWidget panel;
    std::unique_ptr<TelephoneRemote> remote;
    SimulatedTelephoneLine* line = nullptr;
    QList<int> keys;
};

}

TEST_F(Telephone, ACallIsAnsweredAndTheRightCodeOpensCommandMode)
{
    remote->TapiStart();
    remote->TapiStart();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->calls(), QStringList { "open" });
    EXPECT_TRUE(remote->LineOpen);
    EXPECT_TRUE(panel.isHidden());

    line->ring();
    EXPECT_EQ(remote->Label4->text(), "Connecting...");
    EXPECT_FALSE(panel.isHidden());
    line->connectCall();
    EXPECT_EQ(line->calls(), QStringList({ "open", "answer", "monitorDigits" }));
    EXPECT_EQ(remote->Label4->text(), "Enter ID");
    EXPECT_TRUE(remote->Label3->isHidden());
    EXPECT_TRUE(remote->TMRtAPI->isActive());

    // Star and hash do not count towards the seven digits.
    line->press("000*#12");
    EXPECT_TRUE(remote->IdEntryMode);
    line->press("34");
    EXPECT_TRUE(remote->CommandMode);
    EXPECT_EQ(remote->Label4->text(), "Enter Command");
    EXPECT_FALSE(remote->Label3->isHidden());
    EXPECT_EQ(remote->Label3->text(), "");
}

TEST_F(Telephone, CommandsBecomeOperatorKeys)
{
    remote->TapiStart();
    admitted();
    line->press("66"
                "88"
                "99"
                "33"
                "11"
                "22"
                "77"
                "12");
    EXPECT_EQ(keys, QList<int>({ 119, 120, 121, 116, 114, 115, 113 }));
    EXPECT_EQ(remote->Label3->text(), "");
    // 00 hangs up; the line is re-armed, ready for the next call.
    line->press("00");
    EXPECT_EQ(line->calls().mid(line->calls().size() - 2), QStringList({ "shutDown", "open" }));
    EXPECT_TRUE(remote->LineOpen);
    EXPECT_TRUE(panel.isHidden());
    EXPECT_FALSE(remote->CommandMode);
}

TEST_F(Telephone, AWrongCodeEndsTheCallAndThreeCloseTheLineForTenMinutes)
{
    remote->TapiStart();
    for (int wrong = 1; wrong <= 2; ++wrong) {
        line->ring();
        line->connectCall();
        line->press("0001235");
        EXPECT_FALSE(remote->CommandMode);
        EXPECT_TRUE(remote->LineOpen) << wrong;
    }
    line->ring();
    line->connectCall();
    line->press("9999999");
    EXPECT_FALSE(remote->LineOpen);
    EXPECT_TRUE(remote->LockedOut());
    remote->TapiStart();
    EXPECT_FALSE(remote->LineOpen);
    // Ten minutes on, the line opens again, and a right code is taken.
    remote->tmrLockOut_Timer();
    EXPECT_TRUE(remote->LineOpen);
    admitted();
    EXPECT_TRUE(remote->CommandMode);
    EXPECT_EQ(remote->WrongCodes, 0);
}

TEST_F(Telephone, NoCodeSetAdmitsNobody)
{
    for (const QString& stored : { QString(), QStringLiteral("0"), SecretCode::hash(0) }) {
        Settings.playout.SecretPhoneCode = stored;
        remote = std::make_unique<TelephoneRemote>(&panel, [this](int key) { keys << key; });
        remote->TapiStart();
        line->ring();
        line->connectCall();
        line->press("0000000");
        EXPECT_FALSE(remote->CommandMode);
    }
}

TEST_F(Telephone, ThirtyIdleSecondsEndTheCallAndAnyKeyKeepsItAlive)
{
    remote->TapiStart();
    line->ring();
    line->connectCall();
    line->press("123456");
    for (int s = 1; s < 30; ++s)
        remote->TMRtAPI_Timer();
    EXPECT_EQ(remote->Label5->text(), "29");
    EXPECT_TRUE(remote->IdEntryMode);
    remote->TMRtAPI_Timer();
    EXPECT_FALSE(remote->TMRtAPI->isActive());
    EXPECT_EQ(line->calls().last(), "open");

    admitted();
    for (int s = 1; s < 30; ++s) {
        remote->TMRtAPI_Timer();
        line->press("*");
    }
    remote->TMRtAPI_Timer();
    EXPECT_TRUE(remote->CommandMode);
}

TEST_F(Telephone, TheCallerGoingAndTheLineClosingReArm)
{
    remote->TapiStart();
    admitted();
    line->hangUp();
    EXPECT_FALSE(remote->CommandMode);
    EXPECT_EQ(line->calls().mid(line->calls().size() - 2), QStringList({ "shutDown", "open" }));
    line->close();
    EXPECT_EQ(line->calls().mid(line->calls().size() - 2), QStringList({ "shutDown", "open" }));
    // D closes the line from any state; D with no call just closes it.
    remote->OffTheLine();
    EXPECT_FALSE(remote->LineOpen);
    EXPECT_EQ(line->calls().last(), "shutDown");
}

TEST_F(Telephone, TheOutputWindowOpensAndClosesItsLineThroughTheLink)
{
    frmPlay& play = goOnAir();
    Links::call(&FeedsLink::TapiStart);
    TelephoneRemote* onAir = OutputFeeds::remote(false);
    ASSERT_NE(onAir, nullptr);
    EXPECT_EQ(onAir->PICtapi, play.PICtapi);
    EXPECT_TRUE(onAir->LineOpen);
    Links::call(&FeedsLink::OffTheLine);
    EXPECT_FALSE(onAir->LineOpen);
    // A line that cannot open stays closed, and nothing is said.
    line->setAvailable(false);
    MessageSink::clear();
    Links::call(&FeedsLink::TapiStart);
    EXPECT_FALSE(onAir->LineOpen);
    EXPECT_TRUE(MessageSink::shown().isEmpty());
}
