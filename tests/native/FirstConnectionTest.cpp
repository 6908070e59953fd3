// The first connection as a newcomer meets it: the port in effect shows in the empty field, an
// error code comes with words, a new port takes effect without a restart, and the tray tip
// says whether WinLIRC is heard.
#include <gtest/gtest.h>

#include "TestMainWindow.h"
#include "link/WinLircLink.h"

namespace kivra {
namespace {

class FirstConnectionTest : public ::testing::Test, protected testing::TestMainWindow {};

TEST(SocketErrorAdvice, CommonCodesHaveWordsOthersNone) {
    struct Case {
        int code;
        const char* words;
    };
    const Case cases[] = {
        {10061, "WinLIRC не запущен или слушает другой порт"},
        {10060, "WinLIRC не ответил: он завис или порт закрыт брандмауэром"},
        {10065, "Адрес 127.0.0.1 недоступен: проверьте брандмауэр и сетевые настройки"},
        {10049, "Неверный адрес или порт: проверьте поле \"Порт\""},
        {10054, "WinLIRC закрыл соединение: он завершён или перезапущен"},
        {10053, "Соединение разорвано на этом компьютере: брандмауэр или антивирус?"},
        {10013, "Соединение запрещено брандмауэром или антивирусом"},
        {0, ""},
        {10062, ""},
        {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SocketErrorAdvice(c.code), c.words) << c.code;
}

TEST_F(FirstConnectionTest, EmptyPortFieldShowsTheDefaultAsItsCueAndStaysEmpty) {
    TForm1& f = StartUp();
    EXPECT_EQ(f.sEdit2.text(), "");
    EXPECT_EQ(f.sEdit2.cue(), "8765");
    EXPECT_EQ(f.ClientSocket1.port(), 8765);
    f.SaveConfiguration();
    EXPECT_NE(Settings().find("WinLIRCPort=\r\n"), std::string::npos) << Settings();
}

// Each failure shows its code in the first panel and its words in the third; a connection
// takes the words away, and the tray tip follows the link.
TEST_F(FirstConnectionTest, ErrorCodesComeWithWordsUntilTheLinkIsUp) {
    SetSettings("[Common]\nTryConnect=1\n");
    TForm1& f = StartUp();
    EXPECT_EQ(fake.tray.tip, "Kivra: нет связи с WinLIRC");
    fake.network.last->completeConnect(10061);
    EXPECT_EQ(f.sStatusBar1.panel(0), "Ошибка 10061");
    EXPECT_EQ(f.sStatusBar1.panel(2), "WinLIRC не запущен или слушает другой порт");

    f.Timer1.tick();
    fake.network.last->completeConnect(10060);
    EXPECT_EQ(f.sStatusBar1.panel(2), "WinLIRC не ответил: он завис или порт закрыт брандмауэром");

    f.Timer1.tick();
    fake.network.last->completeConnect(10062);  // a code without words leaves the last ones
    EXPECT_EQ(f.sStatusBar1.panel(0), "Ошибка 10062");

    f.Timer1.tick();
    fake.network.last->completeConnect(0);
    EXPECT_EQ(f.sStatusBar1.panel(0), "WinLIRC подключён");
    EXPECT_EQ(f.sStatusBar1.panel(2), "");
    EXPECT_EQ(fake.tray.tip, "Kivra: WinLIRC подключён");

    fake.network.last->closeByPeer();
    EXPECT_EQ(fake.tray.tip, "Kivra: нет связи с WinLIRC");
}

TEST_F(FirstConnectionTest, PortTypedTakesEffectWhenActiveIsSwitchedOffAndOn) {
    TForm1& f = StartUp();
    fake.network.last->completeConnect(10061);
    ASSERT_EQ(Calls("connect(").size(), 1u);
    f.sEdit2.userEdited("8766");
    f.sSpeedButton1.click();
    f.sSpeedButton1.click();
    EXPECT_EQ(f.ClientSocket1.port(), 8766);
    EXPECT_EQ(Calls("connect("), (std::vector<std::string>{"connect(127.0.0.1:8765)", "connect(127.0.0.1:8766)"}));
    fake.network.last->completeConnect(0);
    EXPECT_EQ(f.sStatusBar1.panel(0), "WinLIRC подключён");

    // Emptied, the field means 8765 again.
    f.sEdit2.userEdited("");
    f.sSpeedButton1.click();
    f.sSpeedButton1.click();
    EXPECT_EQ(Calls("connect(").back(), "connect(127.0.0.1:8765)");
}

// Enter in the field: a new port reconnects at once; the same port while the link is down
// tries at once instead of waiting for the retry; switched off, the port only waits.
TEST_F(FirstConnectionTest, EnterInThePortFieldAppliesItAtOnce) {
    TForm1& f = StartUp();
    fake.network.last->completeConnect(0);
    f.sEdit2.userEdited("9000");
    f.sEdit2.onEnter();
    EXPECT_EQ(f.sStatusBar1.panel(2), "Порт 9000 применён");
    EXPECT_EQ(Calls("connect(").back(), "connect(127.0.0.1:9000)");
    fake.network.last->completeConnect(10061);

    f.sEdit2.onEnter();  // the same port: one attempt now
    EXPECT_EQ(Calls("connect(").size(), 3u);
    fake.network.last->completeConnect(10061);

    f.sSpeedButton1.click();  // off
    f.sEdit2.userEdited("9001");
    f.sEdit2.onEnter();
    EXPECT_EQ(f.ClientSocket1.port(), 9001);
    EXPECT_EQ(Calls("connect(").size(), 3u) << "switched off, nothing connects";
}

TEST_F(FirstConnectionTest, PortThatIsNoPortIsReportedAndTheOneInUseStays) {
    TForm1& f = StartUp();
    fake.network.last->completeConnect(0);
    f.sEdit2.userEdited("70000");
    f.sEdit2.onEnter();
    ASSERT_EQ(fake.windows.errorBoxes.size(), 1u);
    EXPECT_EQ(fake.windows.errorBoxes[0], "'70000' is not a valid port: a port is a number from 1 to 65535.");
    EXPECT_EQ(f.ClientSocket1.port(), 8765);
    EXPECT_TRUE(f.ClientSocket1.active()) << "the working link is left alone";
}

}  // namespace
}  // namespace kivra
