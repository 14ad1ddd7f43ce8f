// The World owns every object, the frame clock, input, tasks, tweens and scenes, and runs the frame.
//
// One frame, as the drivers run it:
//   BeginFrame(dt)  clock advances; input takes this frame's pointer events
//   Update()        pending Starts, then Update of every active component (creation order),
//                   then the installed HTTP client's Poll, then tasks and delayed calls,
//                   then tweens, then LateUpdate
//   (driver draws)
//   EndFrame()      EndOfFrame tasks, deferred destroys, then a requested scene load
// Step(dt) does all three without drawing, for tests. An exception escaping any callback is
// caught per callback, logged as an error with its message, and the frame goes on (Guarded.h).
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/ModalStack.h"
#include "platform/objects/Object.h"
#include "platform/objects/ObjectHost.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/time/Tween.h"

namespace Engine {

// Builds an object's components and children; used for templates (prefabs) and scenes.
using Template = std::function<void(Object& root)>;
using SceneBuilder = std::function<void(World& world)>;

class World final : public ObjectHost {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the running code belongs to (the newest live one).
    static World& Current();
    static bool HasCurrent();

    // Objects
    Object& CreateObject(std::string name, Object* parent = nullptr);
    Object& Instantiate(const Template& tmpl, std::string name, Object* parent = nullptr, Vec3 position = {});
    // Deep copy of an object, its children and its cloneable components; name gets "(Clone)".
    Object& Clone(const Object& original, Object* parent = nullptr);
    void Destroy(Object& object);                 // at the end of the frame
    void Destroy(Component& component);           // at the end of the frame
    void DestroyImmediate(Component& component);  // callbacks now; memory freed at the end of the frame
    Object* Find(std::string_view name) const;    // first active object with that name
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : _objects)
            if (!o->_destroyPending && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->template GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Object>>& objects() const override { return _objects; }
    // Builds without running Awake/OnEnable until the outermost build ends.
    void Build(const std::function<void()>& build);

    // Scenes
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    void LoadScene(std::string_view name);  // at the end of the frame; objects kept across scenes stay
    void LoadSceneNow(std::string_view name);
    const std::string& activeScene() const { return _activeScene; }
    void KeepAcrossScenes(Object& object);  // marks the root of the object's hierarchy

    // Frame
    // sleptSeconds: the part of realSeconds the loop slept while nothing was due (see FrameClock).
    void BeginFrame(float realSeconds, float sleptSeconds = 0);
    void Update();
    void EndFrame();
    void Step(float realSeconds) {
        BeginFrame(realSeconds);
        Update();
        EndFrame();
    }
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    // Real seconds until the next frame has work that can change what is seen: 0 while a tween runs, the
    // pointer is held, a component waits for its Start, a scene load is pending or a task polls each frame;
    // else the soonest due time of a task or delayed call (+infinity when there is none), and a few frames
    // while an HTTP reply is in flight. Between such times a driver may sleep instead of running frames;
    // per-frame Updates then see one longer step. Work queued from other threads wakes the driver
    // through MainThread::Wake. Time-driven work outside the scheduler (an outside service's timers and
    // queued events, a countdown on screen, a flag an Update reads) reports its own due moment with
    // WakeWithin, which this folds in.
    double SecondsUntilNextWork() const;
    // Asks for a frame within `seconds` of real time from now (0: the next frame). The soonest request
    // wins; one whose moment has passed is dropped when a frame begins, so a waiting source asks again
    // from each frame it runs in (typically its Update), until it has nothing left to wait for.
    void WakeWithin(double seconds);

    // Pictures that a screen about to open will draw: handed to the renderer with the next frame, which
    // may decode them ahead (Renderer::PreparePictures).
    void PreparePictures(std::span<const std::string> names) {
        _picturesToPrepare.insert(_picturesToPrepare.end(), names.begin(), names.end());
    }
    std::vector<std::string> TakePicturesToPrepare() { return std::exchange(_picturesToPrepare, {}); }

    FrameClock& clock() { return _clock; }
    const FrameClock& clock() const { return _clock; }
    Input& input() { return _input; }
    const Input& input() const { return _input; }
    // What covers the screen: popups, dialogs and full-screen ads, across scenes.
    ModalStack& modals() { return _modals; }
    const ModalStack& modals() const { return _modals; }
    Scheduler& scheduler() { return _scheduler; }
    Tweens& tweens() { return _tweens; }

  private:
    // ObjectHost
    void OnAttached(Component& component) override;
    void ActivateTree(Object& object) override;
    void DeactivateTree(Object& object) override;
    void EnableComponent(Component& component) override;
    void DisableComponent(Component& component) override;
    TaskId StartTask(Component& owner, Task task) override { return _scheduler.Start(owner, std::move(task)); }
    void StopTask(TaskId id) override { _scheduler.Stop(id); }
    void StopAllTasks(const Component& owner) override { _scheduler.StopAll(owner); }
    void Invoke(Component& target, const NamedMethod& method, float seconds, float repeatRate) override {
        _scheduler.Invoke(target, method, seconds, repeatRate);
    }
    void CancelInvoke(const Component& target, std::string_view method) override { _scheduler.Cancel(target, method); }
    bool IsInvoking(const Component& target, std::string_view method) const override {
        return _scheduler.IsInvoking(target, method);
    }

    void Awaken(Object& object);
    void DestroyNow(Object& object);
    void DestroyComponentCallbacks(Component& component);
    void CopyInto(const Object& from, Object& to);
    void FlushDestroyed();
    void RunPendingStarts();
    // Application-wide notices go to every awoken component of the active objects.
    void SendToAwakeComponents(const char* what, const std::function<void(Component&)>& call);

    FrameClock _clock;
    // The clock's realtime of the soonest WakeWithin request; +infinity: none.
    double _wakeAt = std::numeric_limits<double>::infinity();
    std::vector<std::string> _picturesToPrepare;
    Input _input;
    ModalStack _modals;
    Scheduler _scheduler{_clock};
    Tweens _tweens{_clock};
    std::vector<std::unique_ptr<Object>> _objects;
    std::vector<Component*> _updatables;  // creation order; null where destroyed
    std::vector<Component*> _pendingStart;
    std::vector<Object*> _pendingAwake;
    std::vector<Object*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    std::map<std::string, SceneBuilder, std::less<>> _scenes;
    std::string _activeScene;
    std::string _sceneToLoad;
    int _buildDepth = 0;
    bool _updatablesDirty = false;
    World* _previous = nullptr;
};

}  // namespace Engine
