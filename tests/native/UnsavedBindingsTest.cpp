// Bindings made in setup mode are never lost by closing: a close with changes not saved asks,
// and the end of a session or a sleep keeps them silently.
#include <gtest/gtest.h>

#include "TestMainWindow.h"

namespace kivra {
namespace {

using Answer = WindowSystem::Answer;

constexpr char kButtonsPath[] = "C:\\Kivra\\LIRCAC.LST";

class UnsavedBindingsTest : public ::testing::Test, protected testing::TestMainWindow {
protected:
    // Start-up, then a button captured in setup mode.
    TForm1& StartAndCapture() {
        StartUp();
        fake.network.last->completeConnect();
        form->StringGrid1.select(8, 1);
        fake.network.last->deliver("000000000000a1b2 00 VOL_UP R\n");
        EXPECT_EQ(form->StringGrid1.cell(8, 1), "VOL_UP");
        fake.log.clear();
        return *form;
    }
    bool Saved() const {
        const auto file = fake.files.contents.find(kButtonsPath);
        return file != fake.files.contents.end() && file->second.find("VOL_UP") != std::string::npos;
    }
};

TEST_F(UnsavedBindingsTest, ClosingAsksAndEachAnswerDoesItsPart) {
    struct Case {
        Answer answer;
        bool saved, closed;
    };
    for (const Case c : {Case{Answer::Yes, true, true}, Case{Answer::No, false, true},
                         Case{Answer::Cancel, false, false}}) {
        testing::TestMainWindow run;
        run.StartUp();
        run.form->StringGrid1.select(8, 1);
        run.form->AssignButton("VOL_UP");
        run.fake.windows.answer = c.answer;
        run.form->sSpeedButton4.click();
        const std::string name = std::to_string(static_cast<int>(c.answer));
        EXPECT_EQ(run.fake.windows.questions, std::vector<std::string>{kSaveBindingsQuestion}) << name;
        EXPECT_EQ(run.Calls("MessageBox").front().find("MB_YESNOCANCEL") != std::string::npos, true) << name;
        EXPECT_EQ(run.fake.files.contents.count(kButtonsPath) == 1, c.saved) << name;
        EXPECT_EQ(run.peer->destroyed, c.closed) << name;
        EXPECT_EQ(run.Calls("WritePrivateProfileString").empty(), !c.closed) << name << ": settings kept on a close";
    }
}

TEST_F(UnsavedBindingsTest, EveryWayOfClosingAsks) {
    for (int way = 0; way < 3; ++way) {
        testing::TestMainWindow run;
        run.StartUp();
        run.form->StringGrid1.select(25, 0);
        run.form->HotKey1.userEntered({116, false, true, true});
        run.form->sButton2.click();  // a key combination of one's own is a change too
        run.fake.windows.answer = Answer::Cancel;
        if (way == 0) run.form->sSpeedButton4.click();
        if (way == 1) run.form->N3->click();  // the tray's "Выход"
        if (way == 2) run.form->close();      // the window's own close
        EXPECT_EQ(run.fake.windows.questions.size(), 1u) << way;
        EXPECT_FALSE(run.peer->destroyed) << way;
    }
}

TEST_F(UnsavedBindingsTest, NothingChangedOrAllSavedAsksNothing) {
    StartUp();
    form->close();
    EXPECT_TRUE(fake.windows.questions.empty()) << "loaded and untouched";

    testing::TestMainWindow run;
    run.StartUp();
    run.form->StringGrid1.select(8, 1);
    run.form->AssignButton("VOL_UP");
    run.form->sButton1.click();  // "Сохранить настройки"
    run.form->close();
    EXPECT_TRUE(run.fake.windows.questions.empty()) << "saved by the button";
    EXPECT_TRUE(run.peer->destroyed);

    testing::TestMainWindow undone;
    undone.StartUp();
    undone.form->StringGrid1.select(8, 1);
    undone.form->AssignButton("VOL_UP");
    undone.form->N4->click();  // "Очистить": back to what was loaded
    undone.form->close();
    EXPECT_TRUE(undone.fake.windows.questions.empty()) << "changed and changed back";
}

TEST_F(UnsavedBindingsTest, AFailingSaveIsReportedAndTheWindowStays) {
    TForm1& f = StartAndCapture();
    fake.files.writeFailures[kButtonsPath] = Files::WriteError{true, true, "Access denied"};
    fake.windows.answer = Answer::Yes;
    f.close();
    EXPECT_EQ(fake.windows.errorBoxes.size(), 1u);
    EXPECT_FALSE(peer->destroyed);

    fake.windows.answer = Answer::No;  // the user gives up on them
    f.close();
    EXPECT_TRUE(peer->destroyed);
}

TEST_F(UnsavedBindingsTest, SessionEndAndSleepKeepThemSilently) {
    TForm1& f = StartAndCapture();
    EXPECT_TRUE(f.HandleMessage(kWmEndSession, 1, 0));
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(fake.windows.questions.empty());
    EXPECT_TRUE(fake.windows.errorBoxes.empty());

    testing::TestMainWindow run;
    run.StartUp();
    run.form->StringGrid1.select(8, 1);
    run.form->AssignButton("VOL_UP");
    run.fake.files.writeFailures[kButtonsPath] = Files::WriteError{true, true, "Access denied"};
    run.form->PowerBroadcast(kPbtApmSuspend);
    EXPECT_TRUE(run.fake.windows.errorBoxes.empty()) << "a refused write goes unreported";
    run.fake.files.writeFailures.clear();
    run.form->PowerBroadcast(kPbtApmSuspend);
    EXPECT_EQ(run.fake.files.contents.count(kButtonsPath), 1u);
    run.form->close();
    EXPECT_TRUE(run.fake.windows.questions.empty()) << "kept by the sleep: nothing to ask";
}

// A save at the end of a session or before a sleep that still fails after its retries (a sync
// client holds LIRCAC.LST for minutes) cannot ask anyone: the status bar says what was not
// kept, and the per-user folder gets a copy of the bindings, so nothing captured is lost.
TEST_F(UnsavedBindingsTest, AFailedSilentSaveLeavesAStatusLineAndACopyInTheUserFolder) {
    const std::string userFolder = "C:\\Users\\tv\\AppData\\Roaming\\Kivra\\";
    struct Case {
        const char* what;
        bool settingsRefused;
        std::string line;
    };
    const std::string bindingsLine = std::string(kBindingsNotSavedText) + "Cannot create file \"" + kButtonsPath +
                                     "\". The process cannot access the file because it is being used by another "
                                     "process" + kBindingsCopyText + userFolder;
    const Case cases[] = {
        {"the bindings", false, bindingsLine},
        {"the bindings and the settings", true,
         bindingsLine + ". " + kSettingsNotSavedText + "Unable to write to Kivra.ini"},
    };
    for (const Case& c : cases) {
        for (bool sleep : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (sleep ? ", before a sleep" : ", at the session's end"));
            testing::TestMainWindow run;
            run.fake.files.roamingAppData = "C:\\Users\\tv\\AppData\\Roaming\\";
            run.StartUp();
            run.form->StringGrid1.select(8, 1);
            run.form->AssignButton("VOL_UP");
            run.fake.files.busyAttempts[kButtonsPath] = 1000;
            if (c.settingsRefused)
                run.fake.profile.readOnlyFiles.insert(userFolder + "Kivra.ini");
            if (sleep)
                run.form->PowerBroadcast(kPbtApmSuspend);
            else
                run.form->HandleMessage(kWmEndSession, 1, 0);
            EXPECT_EQ(run.form->sStatusBar1.panel(1), c.line);
            EXPECT_NE(run.fake.files.contents[userFolder + "LIRCAC.LST"].find("VOL_UP"), std::string::npos);
            EXPECT_EQ(run.fake.files.contents.count(userFolder + "LIRCHT.LST"), 1u);
            EXPECT_TRUE(run.fake.windows.errorBoxes.empty());
            EXPECT_TRUE(run.fake.windows.questions.empty());
        }
    }
}

}  // namespace
}  // namespace kivra
