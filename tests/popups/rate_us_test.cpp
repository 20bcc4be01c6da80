// The rate-us popup: once, after the first win of level 5; locked while its buttons arrive; its
// close button, rate button and the back key; the play screen deaf while it is up.

#include "tests/popups/popup_fixture.h"

#include "engine/platform.h"
#include "src/app/rate_us_popup.h"

namespace popups_test {
namespace {

// Wins level 5 with one tap, then checks when the rate-us popup opens, what closes it and what it
// saves. Each test begins with WinLevelFive, which stops 3.9 s after the tap, about when the popup
// opens, so later waits count from the opening. The popup is looked up among the play screen's
// children, and the shared flag isRateUsPopup must agree with it. Start resets the director and
// that flag but keeps saved keys such as RATE_ONCE.
class RateUsTest : public PopupTest {
  protected:
    // Level 5 won; the popup's rating callback has run.
    play::PlayArea* WinLevelFive() {
        play::PlayArea* area = Start(5, {0}, {3});
        TapCell(area, 0);
        Run(2.2);
        Run(1.7);
        return area;
    }
};

TEST_F(RateUsTest, OpensOnceAfterTheFirstWinOfLevelFive) {
    play::PlayArea* area = WinLevelFive();
    RateUsPopup* popup = RateUs(area);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ZOrder(), 6);
    EXPECT_TRUE(RateUsState().isRateUsPopup);
    EXPECT_TRUE(engine::Settings().GetBool("RATE_ONCE"));

    // Level 5 again, and another level: no popup.
    for (int level : {5, 6}) {
        // RATE_ONCE is still true from the first win, so this win must open nothing. The 4.0 s
        // below outlast the 3.9 s after which WinLevelFive's popup is found.
        play::PlayArea* again = Start(level, {0}, {3});
        TapCell(again, 0);
        Run(4.0);
        EXPECT_TRUE(Popups(again).LevelCompletePopup->Visible());
        EXPECT_EQ(RateUs(again), nullptr) << level;
        EXPECT_FALSE(RateUsState().isRateUsPopup);
    }
}

TEST_F(RateUsTest, LockedUntilItsButtonsHaveArrivedAndTheScreenIsDeafMeanwhile) {
    play::PlayArea* area = WinLevelFive();
    RateUsPopup* popup = RateUs(area);
    ASSERT_NE(popup, nullptr);
    Run(1.0);  // 1.0 s after opening: the close button is not there yet
    TapNode(popup->CloseButton);
    TapNode(Popups(area).ContinueButton);
    Run(1.0);
    EXPECT_EQ(RateUs(area), popup) << "a tap during the entry does nothing";
    EXPECT_EQ(Coins(), 200) << "the screen under the popup heard nothing";
    EXPECT_TRUE(popup->ButtonsIdle());

    // Drops earlier sounds, so the counts below cover just the two close taps.
    audio_->Clear();
    TapNode(popup->CloseButton);
    Run(0.1);
    TapNode(popup->CloseButton);  // a second quick tap
    Run(0.6);
    EXPECT_EQ(RateUs(area), nullptr);
    EXPECT_FALSE(RateUsState().isRateUsPopup);
    EXPECT_EQ(Played("PopCloseSnd.mp3"), 1) << "closed once";
    EXPECT_EQ(Played("button_common.mp3"), 1);
    EXPECT_FALSE(engine::Settings().GetBool("FirstTimeRateUs"));

    TapNode(Popups(area).ContinueButton);  // the screen hears again
    Run(0.5);
    EXPECT_GT(Coins(), 200);
}

TEST_F(RateUsTest, BackKeyClosesItEvenWhileItArrives) {
    play::PlayArea* area = WinLevelFive();
    ASSERT_NE(RateUs(area), nullptr);
    Run(0.3);
    // A tap this early would be ignored. The popup is still up 0.4 s after the key and gone by 0.9
    // s.
    engine::Director::Get().KeyReleased(engine::Key::Back);
    Run(0.4);
    EXPECT_NE(RateUs(area), nullptr) << "after 0.5 s";
    Run(0.5);
    EXPECT_EQ(RateUs(area), nullptr);
    EXPECT_FALSE(RateUsState().isRateUsPopup);
}

TEST_F(RateUsTest, RateButtonSavesItsFlagAndOpensTheStoreOnceReviewed) {
    const struct {
        bool reviewed;
        std::size_t links;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        // Otherwise the second case would find RATE_ONCE set by the first and get no popup.
        engine::Settings().SetBool("RATE_ONCE", false);
        engine::Settings().SetBool("FirstTimeRateUs", false);
        engine::Settings().SetBool("Is_Review_Done", c.reviewed);
        std::vector<std::string> links;
        engine::SetOpenLinkHandler([&links](const std::string& url) { links.push_back(url); });
        play::PlayArea* area = WinLevelFive();
        RateUsPopup* popup = RateUs(area);
        ASSERT_NE(popup, nullptr);
        Run(1.7);
        TapNode(popup->RateButton);
        EXPECT_TRUE(engine::Settings().GetBool("FirstTimeRateUs")) << "written at the tap";
        // The link opens between 0.7 s and 0.9 s after the tap, and the popup is gone by 1.3 s.
        Run(0.7);
        EXPECT_TRUE(links.empty());
        EXPECT_TRUE(RateUsState().isRateUsPopup);
        Run(0.2);
        EXPECT_EQ(links.size(), c.links) << "reviewed " << c.reviewed;
        Run(0.4);
        EXPECT_EQ(RateUs(area), nullptr);
        EXPECT_FALSE(RateUsState().isRateUsPopup);
        // The handler refers to this round's links, so it must go before they do.
        engine::SetOpenLinkHandler(nullptr);
    }
}

}  // namespace
}  // namespace popups_test
