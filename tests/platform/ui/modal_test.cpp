// [Engine][Modal] The modal stack: covers open with their objects and leave when hidden or destroyed,
// back runs the top cover's action (or is taken without one), and an emptied stack leaves back to the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/objects/Object.h"
#include "platform/ui/Modal.h"
#include "support/WorldFixture.h"

namespace {

class ModalTest : public Testing::WorldFixture {
  protected:
    // A cover whose back action records its name and hides it.
    Engine::Object& Cover(const std::string& name, bool closable = true) {
        Engine::Object& object = world.CreateObject(name);
        Engine::ModalStack::BackAction back;
        if (closable)
            back = [this, name, ref = Engine::Ref<Engine::Object>(&object)] {
                backs.push_back(name);
                if (ref) ref->SetActive(false);
            };
        object.AddComponent<Engine::Modal>(back);
        return object;
    }

    std::vector<std::string> backs;
};

TEST_F(ModalTest, BackClosesTheCoverOnTopThenTheOneUnderIt) {
    Engine::Object& pause = Cover("pause");
    Engine::Object& privacy = Cover("privacy");
    EXPECT_EQ(world.modals().top(), &privacy);

    EXPECT_TRUE(world.modals().Back());
    EXPECT_FALSE(privacy.activeSelf());
    EXPECT_TRUE(pause.activeSelf());
    EXPECT_EQ(world.modals().top(), &pause);

    EXPECT_TRUE(world.modals().Back());
    EXPECT_FALSE(world.modals().Back());  // nothing left: the screen takes the back
    EXPECT_EQ(backs, (std::vector<std::string>{"privacy", "pause"}));
    EXPECT_TRUE(world.modals().empty());
}

TEST_F(ModalTest, ACoverBackCannotCloseTakesTheBackAndKeepsWhatIsUnderIt) {
    Cover("win");
    Engine::Object& ad = Cover("ad", false);
    EXPECT_TRUE(world.modals().Back());
    EXPECT_TRUE(world.modals().Back());
    EXPECT_TRUE(backs.empty());
    EXPECT_EQ(world.modals().top(), &ad);

    world.Destroy(ad);  // the ad closes by its own button
    Frame();
    EXPECT_EQ(world.modals().top()->name(), "win");
    EXPECT_TRUE(world.modals().Back());
    EXPECT_EQ(backs, (std::vector<std::string>{"win"}));
}

TEST_F(ModalTest, AHiddenParentTakesItsCoverOffAndShowingItAgainPutsItOnTop) {
    Engine::Object& screen = world.CreateObject("screen");
    Engine::Object& quit = Cover("quit");
    quit.SetParent(&screen);
    Engine::Object& toast = Cover("dialog");
    screen.SetActive(false);
    EXPECT_EQ(world.modals().top(), &toast);
    EXPECT_FALSE(world.modals().contains(quit));
    toast.SetActive(false);
    EXPECT_TRUE(world.modals().empty());
    screen.SetActive(true);
    EXPECT_EQ(world.modals().top(), &quit);
}

// Opening a cover that is already on the stack (a popup setting its back action again) keeps its place
// under what covers it and gives it the new action.
TEST_F(ModalTest, OpeningACoverAgainKeepsItsPlaceAndTakesTheNewAction) {
    Engine::Object& pause = Cover("pause");
    Engine::Object& privacy = Cover("privacy");
    world.modals().Open(pause, [this, &pause] {
        backs.push_back("pause again");
        pause.SetActive(false);
    });
    EXPECT_EQ(world.modals().top(), &privacy);
    EXPECT_TRUE(world.modals().Back());
    EXPECT_TRUE(world.modals().Back());
    EXPECT_FALSE(world.modals().Back());
    EXPECT_EQ(backs, (std::vector<std::string>{"privacy", "pause again"}));
}

}  // namespace
