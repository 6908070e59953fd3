// The skin on what is read from the sofa: the remote menu, the volume display and the
// countdown take the skin's colours, and every text stays readable on its background.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestMainWindow.h"
#include "app/SkinEngine.h"
#include "menu/RyMenus.h"
#include "toolkit/Contrast.h"

namespace kivra {
namespace {

std::string CinemaSkin() {
    std::ifstream file(std::string(KIVRA_SOURCE_DIR) + "/release/Cinema.skin", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Relative luminance above this reads as a light colour.
bool IsDark(ui::Color color) { return ui::ContrastRatio(color, ui::clBlack) < ui::ContrastRatio(color, ui::clWhite); }

TEST(Contrast, RatiosAndTheReadableChoice) {
    EXPECT_DOUBLE_EQ(ui::ContrastRatio(ui::clBlack, ui::clWhite), 21.0);
    EXPECT_DOUBLE_EQ(ui::ContrastRatio(0x336699, 0x336699), 1.0);
    EXPECT_NEAR(ui::ContrastRatio(0x767676, ui::clWhite), 4.54, 0.01);
    const struct {
        ui::Color text, background, readable;
    } cases[] = {
        {0xE3E6E8, 0x271F1B, 0xE3E6E8},  // light on dark: kept
        {0x404040, 0x303030, ui::clWhite},  // grey on darker grey: white
        {0xC0C0C0, 0xFFFFFF, ui::clBlack},  // pale on white: black
        {0x777777, 0xFFFFFF, ui::clBlack},  // just below 4.5:1
        {0x767676, 0xFFFFFF, 0x767676},     // just above
    };
    for (const auto& c : cases) EXPECT_EQ(ui::ReadableOn(c.text, c.background), c.readable) << std::hex << c.text;
}

TEST(Contrast, EverySkinShippedReadsAtFourAndAHalfToOne) {
    std::vector<ui::ColorScheme> schemes;
    for (const Skin& skin : BuiltInSkins()) schemes.push_back(skin.scheme);
    schemes.push_back(*ParseSkinFile(CinemaSkin()));
    schemes.push_back(*ParseSkinFile("face=202020\ntext=303030\nfield=FFFFFF\nfieldText=EEEEEE\naccent=000080\naccentText=000040\n"));
    for (const ui::ColorScheme& raw : schemes) {
        const ui::ColorScheme s = ui::ReadableScheme(raw);
        EXPECT_GE(ui::ContrastRatio(s.text, s.face), ui::kReadableContrast);
        EXPECT_GE(ui::ContrastRatio(s.fieldText, s.field), ui::kReadableContrast);
        EXPECT_GE(ui::ContrastRatio(s.accentText, s.accent), ui::kReadableContrast);
    }
}

TEST(MenuPainterColors, SkinGivesADarkReadableMenuAndNoneGivesTheSystemsBack) {
    TRyMenu painter(ui::ClassicSystemColor);
    const ui::Color systemMenu = painter.MenuColor;
    const ui::ColorScheme cinema = *ParseSkinFile(CinemaSkin());
    painter.SetColors(cinema);
    EXPECT_EQ(painter.MenuColor, cinema.field);
    EXPECT_EQ(painter.GutterColor, cinema.face);
    EXPECT_TRUE(IsDark(painter.MenuColor));
    EXPECT_GE(ui::ContrastRatio(painter.TextColor, painter.MenuColor), ui::kReadableContrast);
    EXPECT_GE(ui::ContrastRatio(painter.SelectedTextColor, painter.SelectedColor), ui::kReadableContrast);

    painter.SetColors(std::nullopt);
    EXPECT_EQ(painter.MenuColor, systemMenu);
    EXPECT_EQ(painter.TextColor, ui::clBlack);
}

class SofaColorsTest : public ::testing::Test, protected testing::TestMainWindow {
protected:
    TForm1& StartWithCinema() {
        fake.files.contents["C:\\Kivra\\Cinema.skin"] = CinemaSkin();
        SetSettings("[Common]\nisSkinned=1\n[Interface]\nisSkinned=1\nSkinPath=C:\\Kivra\nSkin=Cinema\n");
        Build();
        form->skins().setDirectoryLister([](const std::string&) { return std::vector<std::string>{"Cinema.skin"}; });
        form->FormCreate();
        about->FormCreate();
        form->setAboutWindow(*about);
        form->ShowAtStart();
        return *form;
    }
};

TEST_F(SofaColorsTest, RemoteMenuVolumeAndCountdownTakeTheSkin) {
    TForm1& f = StartWithCinema();
    ASSERT_EQ(f.skins().name(), "Cinema");
    f.ShowRemoteMenu();
    ASSERT_NE(f.remoteMenu().painter(), nullptr);
    EXPECT_TRUE(IsDark(f.remoteMenu().painter()->MenuColor));

    // Skins off: the next menu is drawn in the system's colours again.
    f.sCheckBox7.userToggled();
    f.ShowRemoteMenu();
    EXPECT_FALSE(IsDark(f.remoteMenu().painter()->MenuColor));
    EXPECT_FALSE(f.SofaColors());

    f.sCheckBox7.userToggled();
    ASSERT_TRUE(f.SofaColors());
    EXPECT_TRUE(IsDark(f.SofaColors()->face)) << "the volume display and the countdown are painted from these";
    EXPECT_GE(ui::ContrastRatio(f.SofaColors()->text, f.SofaColors()->face), ui::kReadableContrast);
}

}  // namespace
}  // namespace kivra
