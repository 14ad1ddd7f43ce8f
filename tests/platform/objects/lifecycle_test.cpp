// Object lifecycle: callback order, objects created and destroyed during a frame, handles, scenes.
#include <string>
#include <vector>

#include "support/WorldFixture.h"

namespace {

using Engine::Object;

// Pins the order of lifecycle callbacks by having components append strings to one list that is
// compared with an expected one. A Recorder writes "label.callback" through g_calls, which the
// fixture points at its own vector while the test runs. Tests build objects in the fixture's
// world, run frames and call Take(), which empties the list, so a comparison covers just the steps
// since the previous Take(). The onUpdate hook lets a test create, destroy or throw in the middle
// of a frame. The closing transform test uses none of this and builds its own world.
std::vector<std::string>* g_calls = nullptr;

// Cloneable lets World::Clone copy this component; the clone test relies on the label coming
// along, as it finds the copy's callbacks under the original's label.
class Recorder : public Engine::Cloneable<Recorder> {
  public:
    explicit Recorder(std::string label = "r") : label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Noted before the hook runs, so whatever the hook causes is listed after this component's
        // own Update.
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void Note(const char* what) {
        if (g_calls) g_calls->push_back(label + "." + what);  // null while the fixture tears down
    }
    std::string label;
    std::function<void(Recorder&)> onUpdate;
};

class LifecycleTest : public Testing::WorldFixture {
  protected:
    LifecycleTest() { g_calls = &calls; }
    // Runs before the calls member and the base fixture are destroyed, so callbacks fired by the
    // world's teardown find null rather than a dead vector.
    ~LifecycleTest() override { g_calls = nullptr; }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CallbackOrderOverAFullLife) {
    Object& o = world.CreateObject("a");
    o.AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    // Awake and OnEnable already ran inside AddComponent; Start waits for the first frame and
    // comes before that frame's Update.
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    o.SetActive(false);
    // This frame runs while the object is inactive and must add nothing between OnDisable and
    // OnEnable. Reactivation repeats neither Awake nor Start.
    Frame();
    o.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnEnable"}));
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    world.SendApplicationQuit();
    EXPECT_EQ(Take(), (Calls{"a.Pause", "a.Resume", "a.Quit"}));
    world.Destroy(o);
    // Destroy only queues the object. It still gets the next frame's Update and LateUpdate, and
    // its OnDisable and OnDestroy follow them.
    EXPECT_EQ(Take(), Calls{});
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, TemplateAwakesAfterWholeBuildSoSiblingsAreVisible) {
    Engine::Template tmpl = [](Object& root) {
        root.AddComponent<Recorder>("first");
        root.world().CreateObject("child", &root).AddComponent<Recorder>("child");
        root.AddComponent<Recorder>("second");
    };
    world.Instantiate(tmpl, "t");
    // The child was added between the two root components but wakes last: both of the root's
    // components come first, then the child's, each with Awake directly followed by OnEnable.
    EXPECT_EQ(Take(), (Calls{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable", "child.Awake",
                             "child.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringFrameStartsNextFrame) {
    Object& o = world.CreateObject("a");
    auto& r = o.AddComponent<Recorder>("a");
    Frame();
    Take();
    r.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        world.CreateObject("b").AddComponent<Recorder>("b");
    };
    Frame();
    // b wakes at once, inside a's Update, but gets no Start, Update or LateUpdate in the frame
    // that created it.
    EXPECT_EQ(Take(), (Calls{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    Frame();
    // b.Start precedes even a.Update, although a is the older object: pending Starts run before
    // the frame's first Update.
    EXPECT_EQ(Take(), (Calls{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedDuringFrameFinishesFrameThenHandleReadsNone) {
    Object& victim = world.CreateObject("victim");
    victim.AddComponent<Recorder>("v");
    Engine::Ref<Object> handle(victim);
    Engine::Ref<Recorder> comp(victim.GetComponent<Recorder>());
    auto& killer = world.CreateObject("killer").AddComponent<Recorder>("k");
    Frame();
    Take();
    killer.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        world.Destroy(victim);
    };
    Frame();
    // The victim is destroyed during k.Update yet still receives its LateUpdate; teardown
    // callbacks come after the last LateUpdate of the frame.
    EXPECT_EQ(Take(), (Calls{"v.Update", "k.Update", "v.LateUpdate", "k.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp);
    EXPECT_EQ(world.Find("victim"), nullptr);
}

// A component queued for destruction twice, or queued by another object's OnDestroy while the
// queue drains, is destroyed once with its callbacks and leaves nothing dangling behind.
TEST_F(LifecycleTest, ComponentDestroysQueuedTwiceOrDuringFlushRunOnce) {
    Object& holder = world.CreateObject("holder");
    auto& twice = holder.AddComponent<Recorder>("t");
    auto& late = world.CreateObject("other").AddComponent<Recorder>("l");
    auto& killer = world.CreateObject("killer").AddComponent<Recorder>("k");
    struct DestroysOnDestroy : Engine::Component {
        Engine::Component* target = nullptr;
        // Runs while the destroy queue is being drained, so this adds an entry to the queue in
        // mid-flush.
        void OnDestroy() override { world().Destroy(*target); }
    };
    Object& dying = world.CreateObject("dying");
    dying.AddComponent<DestroysOnDestroy>().target = &late;
    Frame();
    Take();
    killer.onUpdate = [&](Recorder& self) {
        world.Destroy(twice);
        world.Destroy(twice);
        world.Destroy(dying);
        self.onUpdate = nullptr;  // last: this frees the lambda
    };
    Frame();
    // t appears once although it was queued twice. l follows it because it is queued only when
    // dying's OnDestroy runs, and it is still handled in this same flush, not a frame later.
    EXPECT_EQ(Take(), (Calls{"t.Update", "l.Update", "k.Update", "t.LateUpdate", "l.LateUpdate", "k.LateUpdate",
                             "t.OnDisable", "t.OnDestroy", "l.OnDisable", "l.OnDestroy"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"k.Update", "k.LateUpdate"}));
    // Only the component was destroyed; holder itself is still alive and can be asked.
    EXPECT_EQ(holder.GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    Object& parent = world.CreateObject("p");
    parent.SetActive(false);
    world.CreateObject("c", &parent).AddComponent<Recorder>("c");
    // The child is active itself but sits under an inactive parent, so even Awake is held back
    // until the whole chain is active.
    EXPECT_EQ(Take(), Calls{});
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, SceneChangeKeepsMarkedObject) {
    world.RegisterScene("one", [](Engine::World& w) {
        w.CreateObject("keeper").AddComponent<Recorder>("keep");
        w.CreateObject("local").AddComponent<Recorder>("local");
    });
    world.RegisterScene("two", [](Engine::World& w) { w.CreateObject("fresh").AddComponent<Recorder>("fresh"); });
    world.LoadSceneNow("one");
    // LoadSceneNow has built the scene by the time it returns, so Find can be dereferenced here.
    // LoadScene below takes effect during the next Frame instead.
    world.KeepAcrossScenes(*world.Find("keeper"));
    Frame();
    Take();
    world.LoadScene("two");
    Frame();
    const Calls after = Take();
    // The frame also records ordinary updates, so only the last four calls are compared. They show
    // the old scene's object being torn down before the new scene's object wakes, with nothing
    // from keep in between.
    const Calls tail(after.end() - 4, after.end());
    EXPECT_EQ(tail, (Calls{"local.OnDisable", "local.OnDestroy", "fresh.Awake", "fresh.OnEnable"}));
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_EQ(world.Find("local"), nullptr);
    EXPECT_EQ(world.activeScene(), "two");
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndNothingChanges) {
    world.CreateObject("stay");
    world.LoadSceneNow("nowhere");
    EXPECT_TRUE(log.Contains("Scene 'nowhere' couldn't be loaded because it has not been registered."));
    EXPECT_NE(world.Find("stay"), nullptr);
}

TEST_F(LifecycleTest, CloneCopiesCloneableComponentsAndChildren) {
    Object& original = world.CreateObject("tile");
    original.localPosition = {2, 3, 0};
    original.AddComponent<Recorder>("orig");
    world.CreateObject("mark", &original);
    // Drops the original's own Awake and OnEnable, so the final check sees only the copy's.
    Take();
    Object& parent = world.CreateObject("board");
    parent.localPosition = {1, 1, 0};
    Object& copy = world.Clone(original, &parent);
    EXPECT_EQ(copy.name(), "tile(Clone)");
    // Cloning under a parent keeps the world position: (2,3,0) beneath a parent at (1,1,0) gives
    // the local position (1,2,0).
    EXPECT_EQ(copy.position(), (Engine::Vec3{2, 3, 0}));
    EXPECT_EQ(copy.localPosition, (Engine::Vec3{1, 2, 0}));
    ASSERT_NE(copy.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(copy.FindChild("mark"), nullptr);
    EXPECT_EQ(Take(), (Calls{"orig.Awake", "orig.OnEnable"}));
}

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
    auto& bad = world.CreateObject("bad").AddComponent<Recorder>("bad");
    world.CreateObject("good").AddComponent<Recorder>("good");
    bad.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    Frame();
    EXPECT_TRUE(log.ContainsPart("boom"));
    const Calls c = Take();
    EXPECT_NE(std::find(c.begin(), c.end(), "good.Update"), c.end());
    // The throw costs bad only the rest of that Update; it stays enabled and gets its LateUpdate
    // in the same frame.
    EXPECT_NE(std::find(c.begin(), c.end(), "bad.LateUpdate"), c.end());
}

TEST(TransformTest, ParentScaleAndRotationCompose) {
    Engine::World world;
    Object& parent = world.CreateObject("p");
    parent.localPosition = {10, 0, 0};
    parent.localScale = {2, 2, 1};
    parent.localRotationZ = 90;
    Object& child = world.CreateObject("c", &parent);
    child.localPosition = {1, 0, 0};
    const Engine::Vec3 p = child.position();
    // Scale, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns 90 degrees to
    // (0,2,0) and moves by (10,0,0) to (10,2,0). The tolerance absorbs float rounding in the
    // rotation.
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    // SetPosition takes a world position and has to undo the parent's transform: the offset
    // (-10,0,0) turned back by 90 degrees is (0,10,0), halved to a local (0,5,0).
    child.SetPosition({0, 0, 0});
    EXPECT_NEAR(child.position().x, 0, 1e-4);
    EXPECT_NEAR(child.position().y, 0, 1e-4);
}

}  // namespace
